/*
 * Breaks up a beaten group: a coin toss destroys each tile or sets it free on the water, then the
 * group object itself goes.
 */
#include "islands/FreeInputIslandSystem.h"

#include "engine/world/Random.h"
#include "engine/world/World.h"
#include "world/GenericIsland.h"

namespace Varn::Utility {

void FreeInputIslandSystem::DisableIsland(engine::Vec3) {
    IsConnecting = true;
    if (!OnDisableIsland.Empty()) OnDisableIsland.Invoke();
    // Counts down so that erasing entry i shifts only entries already handled.
    for (size_t i = Islands.size(); i-- > 0;) {
        engine::Ref<IslandsNamespace::GenericIsland> tile = Islands[i];
        if (engine::Random::Value() > 0.5f) {
            if (tile) engine::Destroy(tile->GetObject());
            Islands.erase(Islands.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (tile) {
            FreeTile(*tile);
        }
    }
    Islands.clear();
    DestroyGroupObject();
}

}  // namespace Varn::Utility
