#pragma once

#include "engine/world/World.h"

namespace scenes {

// Scene 0, where the game starts: one object whose behaviour starts the outside services and
// loads the game scene.
struct StartupScene {
    static constexpr int Index = 0;

    static void Build(engine::World& world);
    // Makes Build scene 0 of `world`, and the game scene scene 1, which it hands over to.
    static void Register(engine::World& world);
};

}  // namespace scenes
