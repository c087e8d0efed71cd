#pragma once

#include <vector>

#include "engine/base/EventList.h"
#include "engine/look/Material.h"
#include "engine/objects/Behaviour.h"

class ScoreMenu;

namespace Varn::GeneratorNameSpace {
class Generator;
}

namespace Varn::IslandsNamespace {

class PlayerIslands;

// Runs a level of five stages: starts it, moves from stage to stage on the result screen's
// next button and ends it, won or lost, with a fresh load of the game scene. Also the state a
// whole level shares: colours, the player's group and the play-area size.
class LevelManager : public engine::Behaviour {
  public:
    std::vector<const engine::Material*> Skins;
    const engine::Material* DefaultSkins = nullptr;
    std::vector<const engine::Material*> SkinsUnit;
    const engine::Material* DefaultSkinUnit = nullptr;
    engine::Ref<ScoreMenu> menu;
    engine::Ref<engine::SceneObject> inputCanvas;  // hidden while the result screen shows
    engine::Ref<GeneratorNameSpace::Generator> generator;
    engine::Ref<PlayerIslands> player;
    int level = 0;  // the stored "Level" as the level started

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

    // The running stage is won (its boss broke up) or lost (the player's group did). The first
    // of these in a stage stands; later ones, until the next stage starts, do nothing.
    static void CallWinState();
    static void CallLoseState();

    // The start screen's play button. A level that is already under way is not started again.
    void StartGame();
    // The result screen's next button: the next stage, or the end of the level.
    void OnNextStage();

    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    enum class Phase { BeforeStart, Playing, Result, Ending };

    void SendStartLevelEvent();
    void SendFinishLevelEvent();
    void WinLevelState();
    void LoseLevelState();
    // Takes the stage's result if it is the first one; says whether it was.
    bool TakeResult(bool won);
    void ShowResult();

    Phase phase_ = Phase::BeforeStart;
    bool lost_ = false;

    static float size_;
};

}  // namespace Varn::IslandsNamespace
