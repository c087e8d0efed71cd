#include "engine/base/Tag.h"

#include <memory>
#include <unordered_map>

namespace engine {

Tag Tag::Of(const std::string& name) {
    // Never freed: a tag may be read by class-level state at any time.
    static auto* entries = new std::unordered_map<std::string, std::unique_ptr<Entry>>();
    auto it = entries->find(name);
    if (it == entries->end()) {
        const auto index = static_cast<uint32_t>(entries->size());
        it = entries->emplace(name, std::make_unique<Entry>(Entry{name, index})).first;
    }
    return Tag{it->second.get()};
}

}  // namespace engine
