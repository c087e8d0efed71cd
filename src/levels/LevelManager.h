#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/EventList.h"
#include "engine/Material.h"

namespace Varn::IslandsNamespace {

class PlayerIslands;

// The state a whole level shares: colours, the player's group and the play-area size.
class LevelManager : public engine::Behaviour {
  public:
    std::vector<const engine::Material*> Skins;
    const engine::Material* DefaultSkins = nullptr;
    std::vector<const engine::Material*> SkinsUnit;
    const engine::Material* DefaultSkinUnit = nullptr;
    engine::Ref<PlayerIslands> player;

    static engine::Ref<LevelManager> Instance;
    static engine::Ref<PlayerIslands> Player();
    // The side of the running stage's grid; 0 until the first stage is generated.
    static float Size() { return size_; }
    static void SetSize(float size) { size_ = size; }
    // Announces the area size of each started stage; survives scene loads.
    static engine::EventList<int>& OnGameAreaSizeChanged();
    // The colour the player has chosen, read afresh from the stored "ActiveSkin"; 0 when the
    // stored index is outside the skins.
    static int LockedColor();
    static const engine::Material* GetColor(int id);
    static const engine::Material* GetDefaultSkin();
    static const engine::Material* GetColorUnit(int id);
    static const engine::Material* GetDefaultSkinUnit();

    // Ends the stage as lost. The level flow behind it comes later; for now the request is
    // written to the log.
    static void CallLoseState();
    // Ends the stage as won; written to the log until the level flow lands.
    static void CallWinState();

    void OnCreate() override;

  private:
    static float size_;
};

}  // namespace Varn::IslandsNamespace
