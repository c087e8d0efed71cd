#pragma once

namespace engine {
class World;
}

namespace app {

// A small island scene to look at until the game's own scenes are registered: the templates'
// player and enemy groups, free tiles and drowning soldiers on water, a joystick, a play
// button and a money counter.
struct PreviewScene {
    static void Register(engine::World& world);
};

}  // namespace app
