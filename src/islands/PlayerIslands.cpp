/*
 * Turns joystick input into the group's movement axis and ties battles to the camera, the sound
 * and the enemies. The battle routine in ControlSystem calls the two handlers set in OnFirstFrame,
 * which switch the battle view on and off. Once DisableIsland marks the group defeated, those
 * handlers and StartBattle do nothing.
 */
#include "islands/PlayerIslands.h"

#include "islands/CameraLook.h"
#include "islands/GenericAI.h"
#include "levels/LevelManager.h"
#include "screens/StoredKeys.h"
#include "screens/Vibration.h"

namespace Varn::IslandsNamespace {

using engine::Vec3;

Vec3 PlayerIslands::Axis() {
    // Stick x maps to world x and stick y to world z; without a joystick the input is zero.
    const engine::Vec2 direction =
        PlayerJoystick ? PlayerJoystick->Direction() : engine::Vec2{0.0f};
    return SteerWithin(Vec3{1, 0, 0} * direction.x + Vec3{0, 0, 1} * direction.y);
}

void PlayerIslands::OnFixedStep() {
    IslandSystem::OnFixedStep();
    // Where the enemies run from: the group's place after its step.
    AI::GenericAI::PlayerPos = SystemTransform->Position();
}

void PlayerIslands::OnIslandConnect(GenericIsland& island) {
    IslandSystem::OnIslandConnect(island);
    // The base call has just updated the extents. Scaling BaseLookOffset rather than the current
    // offset keeps the growth from compounding: a width of 4 gives a factor of 1.4.
    if (cameraView)
        cameraView->lookOffset = cameraView->BaseLookOffset * (1.0f + (xmax - xmin) * 0.1f);
    if (takeSounder) takeSounder->PlayOneShot(takeUnitSound);
}

void PlayerIslands::OnUnitConnect(Unit&) {
    UpdateScoreText();
    if (takeSounder) takeSounder->PlayOneShot(takeIslandSound);
}

void PlayerIslands::OnFirstFrame() {
    IslandSystem::OnFirstFrame();
    SetIslandSkinID(LevelManager::LockedColor());
    SetIslandSkin(LevelManager::GetColor(IslandSkinID()));
    PaintSystem();
    engine::Ref<PlayerIslands> self{this};
    OnEndBattle = engine::Callback<>{self, [self] { self->OnBattleEnded(); }};
    OnStartBattle = engine::Callback<>{self, [self] { self->OnBattleStarted(); }};
}

void PlayerIslands::SetBattleView(bool on) {
    AI::GenericAI::Move = !on;
    if (cameraView) cameraView->isBattle = on;
    if (battleSounder) battleSounder->enabled = on;
}

void PlayerIslands::OnBattleStarted() {
    if (defeated_) return;  // a lost group's battle goes on, unseen
    SetBattleView(true);
    Vibration::Vibrate();
}

void PlayerIslands::OnBattleEnded() {
    if (defeated_) return;
    SetBattleView(false);
}

void PlayerIslands::StartBattle(engine::Ref<ControlSystem> targetIsland, Vec3 contactPoint) {
    if (defeated_) return;
    // While a battle holds Lock, a new contact must not move the camera's target away from it.
    if (!Lock && cameraView) cameraView->battleTarget = contactPoint;
    IslandSystem::StartBattle(targetIsland, contactPoint);
    if (PlayerJoystick) PlayerJoystick->DropInput();
}

void PlayerIslands::DisableIsland(Vec3) {
    // The level is lost; nothing of the group is detached or destroyed.
    if (defeated_) return;
    defeated_ = true;
    // Called directly because OnBattleEnded returns early once defeated_ is set; otherwise Move
    // could stay false and hold the enemies still.
    SetBattleView(false);
    LevelManager::CallLoseState();
}

}  // namespace Varn::IslandsNamespace
