#include "world/SailIsland.h"

#include <cmath>
#include <cstring>

#include "islands/ControlSystem.h"

namespace Varn::IslandsNamespace {

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void SailIsland::OnFixedStep() {
    GenericIsland::OnFixedStep();
    if (!islandSystem || !RotatorTF) return;
    const engine::Vec3 a = islandSystem->StepAxis();
    // Without a direction on the water (none, or not finite) the sail keeps its heading.
    const engine::Vec3 heading = engine::Normalized(engine::Vec3{a.x, 0.0f, a.z});
    if (heading == engine::Vec3{0.0f}) return;
    look = std::atan2(heading.x, heading.z) * 180.0f / 3.14159265358979f;

    // A group mostly sails one way for a while: the sail is turned only when its heading, what
    // it hangs from or its own rotation has changed, since the turn would otherwise come out
    // the same to the bit and only mark the sail as moved.
    engine::Transform& rotator = *RotatorTF;
    const engine::Transform* parent = rotator.Parent();
    const engine::Quat parentRotation = parent ? parent->Rotation() : engine::Quat{1, 0, 0, 0};
    const Turn& last = lastTurn_;
    if (last.rotator == &rotator && last.parent == parent && SameBits(last.look, look) &&
        SameBits(last.parentRotation, parentRotation) &&
        SameBits(last.localRotation, rotator.LocalRotation()))
        return;
    rotator.SetEulerAngles(engine::Vec3{-90.0f, look, 0.0f});
    lastTurn_ = Turn{&rotator, parent, look, parentRotation, rotator.LocalRotation()};
}

}  // namespace Varn::IslandsNamespace
