/*
 * Reads typed values from an in-memory map, and forwards the static preference calls to the
 * backend of whichever world is current at each call. A current world is therefore needed before
 * any of them.
 */
#include "engine/Prefs.h"

#include "engine/World.h"

namespace engine {

std::optional<int> MemoryPrefs::ReadInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The stored type must match, with no conversion: after WriteString of "5", ReadInt gives
    // nullopt although Has is true.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryPrefs::ReadString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

int Prefs::GetInt(const std::string& key, int fallback) {
    // The fallback is only returned, not stored, so a later HasKey still reports the key as
    // absent.
    return World::Current().Prefs().ReadInt(key).value_or(fallback);
}
void Prefs::SetInt(const std::string& key, int value) {
    World::Current().Prefs().WriteInt(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    return World::Current().Prefs().ReadString(key).value_or(fallback);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    World::Current().Prefs().WriteString(key, value);
}
bool Prefs::HasKey(const std::string& key) {
    return World::Current().Prefs().Has(key);
}
void Prefs::DeleteKey(const std::string& key) {
    World::Current().Prefs().DeleteKey(key);
}
void Prefs::DeleteAll() {
    World::Current().Prefs().DeleteAll();
}

}  // namespace engine
