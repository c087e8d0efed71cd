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
    RotatorTF->SetEulerAngles(engine::Vec3{-90.0f, look, 0.0f});
}

}  // namespace Varn::IslandsNamespace
