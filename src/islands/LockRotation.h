#pragma once

#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/SceneObject.h"

namespace Varn::Utility {

// Pins the world rotation of a transform while its parent moves or turns.
class LockRotation : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> lockTransform;
    engine::Vec3 startRotation{0.0f};

    void OnLateFrame() override {
        if (lockTransform) lockTransform->SetEulerAngles(startRotation);
    }
};

}  // namespace Varn::Utility
