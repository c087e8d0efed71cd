#include "world/SailIsland.h"

#include <cmath>

#include "islands/ControlSystem.h"

namespace Varn::IslandsNamespace {

void SailIsland::OnFixedStep() {
    GenericIsland::OnFixedStep();
    if (!islandSystem || !RotatorTF) return;
    const engine::Vec3 a = islandSystem->Axis();
    look = std::atan2(a.x, a.z) * 180.0f / 3.14159265358979f;
    RotatorTF->SetEulerAngles(engine::Vec3{-90.0f, look, 0.0f});
}

}  // namespace Varn::IslandsNamespace
