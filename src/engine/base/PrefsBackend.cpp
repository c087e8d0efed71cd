/*
 * Reads succeed only when the key holds the type asked for: an int 5 read as a string gives
 * nullopt, just as a missing key does.
 */
#include "engine/base/PrefsBackend.h"

namespace engine {

std::optional<int> MemoryPrefs::ReadInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryPrefs::ReadString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace engine
