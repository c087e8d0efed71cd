#pragma once

#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"

namespace Varn::Utility {

// Moves the game camera after the player's group, and over a battle while one runs.
class CameraLook : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> lookTarget;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Vec3 angle{0.0f};
    engine::Vec3 lookOffset{0.0f};
    bool isBattle = false;
    engine::Vec3 battleTarget{0.0f};
    engine::Vec3 BaseLookOffset{0.0f};

    void OnFirstFrame() override { BaseLookOffset = lookOffset; }
    void OnFixedStep() override;
};

}  // namespace Varn::Utility
