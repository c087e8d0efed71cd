/*
 * Keeps one reset function per name in a process-wide map; registering a name again replaces its
 * function, and ResetAll calls them in name order.
 */
#include "engine/base/ClassState.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::function<void()>>& Registry() {
    static std::map<std::string, std::function<void()>> registry;
    return registry;
}
}  // namespace

void ClassState::Register(const std::string& name, std::function<void()> reset) {
    Registry()[name] = std::move(reset);
}

void ClassState::ResetAll() {
    for (auto& [name, reset] : Registry()) reset();
}

}  // namespace engine
