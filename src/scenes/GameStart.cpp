/*
 * Prepares a world without loading a scene: it seeds the random numbers, hands over the
 * preferences backend, then registers the templates and both scenes. The ad service is installed
 * through a static call, not on the world.
 */
#include "scenes/GameStart.h"

#include "engine/world/Prefs.h"
#include "engine/world/World.h"
#include "platform/AdService.h"
#include "platform/LocalAdService.h"
#include "scenes/StartupScene.h"
#include "scenes/Templates.h"

namespace scenes {

void SetUpGame(engine::World& world, uint32_t seed, std::unique_ptr<engine::PrefsBackend> prefs) {
    world.GetRandom().Seed(seed);
    world.SetPrefs(std::move(prefs));
    Templates::RegisterAll();
    StartupScene::Register(world);
    platform::AdScript ads;
    ads.viewer = platform::AdViewer::Window;
    platform::AdService::Install(std::make_unique<platform::LocalAdService>(ads));
}

}  // namespace scenes
