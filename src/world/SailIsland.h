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
    bool turned_ = false;
    float turnedTo_ = 0.0f;            // the heading the sail was last turned to
    engine::Quat facing_{1, 0, 0, 0};  // and the rotation that gave it in the world
};

}  // namespace Varn::IslandsNamespace
