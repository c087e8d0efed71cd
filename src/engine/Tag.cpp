#include "engine/Tag.h"

#include <memory>
#include <unordered_map>

namespace engine {

Tag Tag::Of(const std::string& name) {
    // Never freed: a tag may be read by class-level state at any time.
    static auto* names = new std::unordered_map<std::string, std::unique_ptr<std::string>>();
    auto it = names->find(name);
    if (it == names->end()) it = names->emplace(name, std::make_unique<std::string>(name)).first;
    return Tag{it->second.get()};
}

}  // namespace engine
