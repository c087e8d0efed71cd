#pragma once

#include "engine/world/World.h"

namespace scenes {

// The game scene, as a level designer lays it out: the level manager, the generator, the
// player's group, the camera, the water and the canvas, with their references set.
struct GameScene {
    static constexpr int Index = 1;

    static void Build(engine::World& world);
    // Makes Build the scene at build index 1 of `world`.
    static void Register(engine::World& world);
};

}  // namespace scenes
