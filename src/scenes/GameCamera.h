#pragma once

#include "levels/AssetChecker.h"

namespace scenes {

// The game camera's pose relative to the player's group, and its view at a stage start with
// the group at the origin (what the asset check measures the play areas against).
struct GameCamera {
    static constexpr engine::Vec3 LookOffset{0.0f, 12.0f, -9.0f};
    static constexpr engine::Vec3 Angle{55.0f, 0.0f, 0.0f};
    static constexpr float FieldOfView = 60.0f;
    static Varn::GeneratorNameSpace::ViewCheck StartView();
};

}  // namespace scenes
