#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class PrefsBackend;
class World;
}  // namespace engine

namespace scenes {

// What every run of the game in a window does to its world before the first scene: the seed,
// the stored preferences, the templates and scenes, the local ad service with the player as
// its viewer. A replay does the same, so that it starts where its recording did.
void SetUpGame(engine::World& world, uint32_t seed, std::unique_ptr<engine::PrefsBackend> prefs);

}  // namespace scenes
