#include "world/SailIsland.h"

#include <cmath>

#include "islands/ControlSystem.h"

namespace Varn::IslandsNamespace {

void SailIsland::OnFixedStep() {
    GenericIsland::OnFixedStep();
    if (!islandSystem || !RotatorTF) return;
    const engine::Vec3 a = islandSystem->StepAxis();
    // Without a direction on the water (none, or not finite) the sail keeps its heading.
    const engine::Vec3 heading = engine::Normalized(engine::Vec3{a.x, 0.0f, a.z});
    if (heading == engine::Vec3{0.0f}) return;
    look = std::atan2(heading.x, heading.z) * 180.0f / 3.14159265358979f;
    // Nothing to turn while the sail still faces the heading it was last turned to: a group
    // mostly sails one way for a while. Turning the tile or the sail itself calls for a turn.
    engine::Transform& rotator = *RotatorTF;
    if (turned_ && look == turnedTo_ && rotator.Rotation() == facing_) return;
    rotator.SetEulerAngles(engine::Vec3{-90.0f, look, 0.0f});
    turned_ = true;
    turnedTo_ = look;
    facing_ = rotator.Rotation();
}

}  // namespace Varn::IslandsNamespace
