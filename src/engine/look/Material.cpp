/*
 * Keeps one Material per name in a process-wide map and hands out plain pointers to them. Create
 * looks the name up first and adds an entry only when it is new; nothing here removes or replaces
 * an entry, which is what lets callers hold those pointers.
 */
#include "engine/look/Material.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Registry() {
    // Each material has its own allocation, so its address stays the same as the map grows.
    static std::map<std::string, std::unique_ptr<Material>, std::less<>> registry;
    return registry;
}
}  // namespace

const Material* Materials::Create(const std::string& name, Color color,
                                  const std::string& texture) {
    auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) {
        const Material& existing = *it->second;
        if (!(existing.GetColor() == color) || existing.Texture() != texture)
            Log::Error("material '" + name + "' already exists with another colour or texture; " +
                       "keeping the first");
        return &existing;
    }
    auto [it, inserted] = registry.emplace(name, std::make_unique<Material>(name, color, texture));
    return it->second.get();
}

const Material* Materials::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

size_t Materials::Count() {
    return Registry().size();
}

}  // namespace engine
