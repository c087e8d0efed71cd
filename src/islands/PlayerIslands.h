#pragma once

#include "engine/look/AudioSource.h"
#include "engine/look/SoundClip.h"
#include "engine/ui/Joystick.h"
#include "islands/IslandSystem.h"

namespace Varn::Utility {
class CameraLook;
}

namespace Varn::IslandsNamespace {

// The player's group, steered by the on-screen joystick.
class PlayerIslands : public IslandSystem {
  public:
    engine::Ref<engine::Joystick> PlayerJoystick;
    engine::Ref<Utility::CameraLook> cameraView;
    const engine::SoundClip* takeUnitSound = nullptr;    // played when a tile joins
    const engine::SoundClip* takeIslandSound = nullptr;  // played when a unit joins
    engine::Ref<engine::AudioSource> takeSounder;
    engine::Ref<engine::AudioSource> battleSounder;

    engine::Vec3 Axis() override;
    void OnFixedStep() override;
    void OnIslandConnect(GenericIsland& island) override;
    void OnUnitConnect(Unit& unit) override;
    void DisableIsland(engine::Vec3 position) override;
    void OnFirstFrame() override;
    void StartBattle(engine::Ref<ControlSystem> targetIsland, engine::Vec3 contactPoint) override;
    bool TakesFreeTiles() const override { return true; }

    // True once the group has lost: it reacts to no further battle and asks for one lose only.
    bool Defeated() const { return defeated_; }

  private:
    void OnBattleStarted();
    void OnBattleEnded();
    void SetBattleView(bool on);
    bool defeated_ = false;
};

}  // namespace Varn::IslandsNamespace
