#pragma once

#include "world/UnitsIsland.h"

namespace Varn::IslandsNamespace {

// A tile whose sail turns towards the group's direction of travel.
class SailIsland : public UnitsIsland {
  public:
    engine::Ref<engine::Transform> RotatorTF;
    float look = 0.0f;  // heading in degrees: 0 faces +z, 90 faces +x

    void OnFixedStep() override;

  private:
    // What the sail was last turned from and to: while none of it changes, turning it again
    // would give the very same rotation.
    struct Turn {
        const engine::Transform* rotator = nullptr;
        const engine::Transform* parent = nullptr;
        float look = 0.0f;
        engine::Quat parentRotation{1, 0, 0, 0};
        engine::Quat localRotation{1, 0, 0, 0};
    };
    Turn lastTurn_;
};

}  // namespace Varn::IslandsNamespace
