/*
 * Registers both scenes up front, because the launcher that Build creates is given only the game
 * scene's index, not its builder.
 */
#include "scenes/StartupScene.h"

#include "scenes/GameScene.h"
#include "screens/Launcher.h"

namespace scenes {

void StartupScene::Build(engine::World& world) {
    auto& launcher = world.CreateObject("Launcher").AddBehaviour<Launcher>();
    launcher.gameScene = GameScene::Index;
}

void StartupScene::Register(engine::World& world) {
    world.RegisterScene(Index, &StartupScene::Build);
    GameScene::Register(world);
}

}  // namespace scenes
