/*
 * Gives a group a fresh random heading every two seconds by writing its input axis, which the
 * group reads back through Axis(). While the shared flag Move is false, each fixed step clears the
 * axis again.
 */
#include "islands/GenericAI.h"

#include "engine/base/ClassState.h"
#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Random.h"
#include "islands/FreeInputIslandSystem.h"
#include "levels/LevelManager.h"

namespace Varn::AI {

using engine::Vec3;

bool GenericAI::Move = true;
Vec3 GenericAI::PlayerPos{0.0f};

namespace {
const bool registered = [] {
    engine::ClassState::Register("GenericAI", [] {
        GenericAI::Move = true;
        GenericAI::PlayerPos = Vec3{0.0f};
    });
    return true;
}();
}  // namespace

void GenericAI::OnFirstFrame() {
    StartRoutine(Steer());
    if (!islandSystem) return;
    // One of the seven colours that are not the player's.
    const int id =
        (IslandsNamespace::LevelManager::LockedColor() + engine::Random::Range(1, 8)) % 8;
    islandSystem->SetIslandSkinID(id);
    islandSystem->SetIslandSkin(IslandsNamespace::LevelManager::GetColor(id));
    islandSystem->PaintSystem();
}

// Steer sleeps for two seconds at a time, so the axis is cleared here at every step; once Move is
// true again it stays zero until Steer next wakes.
void GenericAI::OnFixedStep() {
    if (!Move && islandSystem) islandSystem->SetInputAxis(Vec3{0.0f});
}

engine::Routine GenericAI::Steer() {
    for (;;) {
        const engine::Vec2 c = engine::Random::InsideUnitCircle();
        if (islandSystem) {
            const Vec3 position = islandSystem->GetTransform().Position();
            if (Move) {
                const Vec3 n = engine::Normalized(position);
                const float s = islandSystem->AreaSize();
                // The pull has length 2 / s at any distance from the middle: at (30, 0, 40) with s
                // = 20 it is (-0.06, 0, -0.08). The zero axis avoids dividing by a size not yet
                // read.
                islandSystem->SetInputAxis(
                    s == 0.0f ? Vec3{0.0f}
                              : Vec3{c.x - 2.0f * n.x / s, -2.0f * n.y / s, c.y - 2.0f * n.z / s});
            } else {
                islandSystem->SetInputAxis(position - PlayerPos);
            }
        }
        co_await engine::WaitSeconds(2.0f);
    }
}

}  // namespace Varn::AI
