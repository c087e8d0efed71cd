#pragma once

#include <vector>

#include "engine/look/AudioSource.h"
#include "engine/look/SoundClip.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextElement.h"

namespace Varn::GeneratorNameSpace {
class Generator;
}
namespace Varn::IslandsNamespace {
class PlayerIslands;
}

// The result screen after every stage: a won stage's progress sequence and bonus offer, or a
// lost stage's drain; the group's statistics and score in both.
class ScoreMenu : public engine::Behaviour {
  public:
    bool Win = false;
    bool Lose = false;
    engine::Ref<engine::TextElement> Title;
    engine::Ref<engine::TextElement> Clevel;
    engine::Ref<engine::TextElement> Nlevel;
    engine::Ref<engine::TextElement> Score;
    engine::Ref<engine::TextElement> SizeText;
    engine::Ref<engine::TextElement> ArmyCountText;
    engine::Ref<engine::TextElement> InfluenceText;
    engine::Ref<engine::Slider> Progress;
    std::vector<engine::Ref<engine::SceneObject>> Stages;  // marker i: stage i + 1 won
    int stage = 0;                                         // stages won in this level
    engine::Ref<engine::AudioSource> audio;
    const engine::SoundClip* WinSound = nullptr;
    const engine::SoundClip* LoseSound = nullptr;
    const engine::SoundClip* ProgressSound = nullptr;
    const engine::SoundClip* GetStage = nullptr;
    const engine::SoundClip* NewLevel = nullptr;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<Varn::GeneratorNameSpace::Generator> generator;
    engine::Ref<engine::SceneObject> RateUsMenu;
    engine::Ref<engine::TextElement> XRewardMoneyText;
    engine::Ref<engine::Button> RewardUnits;
    engine::Ref<engine::Button> RewardMoney;
    std::vector<int> XRewardMoney{2, 2, 3, 5, 7, 2};
    int XRewardMoneyStage = 0;
    bool isGetBonus = false;

    // Statistics from the player's group, then the result event.
    void SetStats(const Varn::IslandsNamespace::PlayerIslands& player);
    void SetStats(int size, int armycount, int influence);
    // The progress as it stands, without the sequence.
    void StartScreen();
    void MoneyReward();
    // The stored index into the money multipliers, read as 0 to MoneyStages - 1: it climbs
    // level end after level end and starts again after a paid money bonus.
    static constexpr int MoneyStages = 5;
    static int MoneyStage();
    // The money bonus's multiplier for the stored index, shown on its button and paid alike:
    // past the end of the list, its last entry.
    int MoneyMultiplier() const;
    void UnitsReward();
    void CloseRateUs();
    void SendRateUsData(int score);
    void RateUsOpen();

    // The score shown for a group: a half rounds away from zero.
    static int ScoreOf(int size, int armycount, int influence);

    void OnActivate() override;

  private:
    void SetReward();
    void ShowMarkers(int count);
    void OfferRateUs();
    engine::Routine ScenarioWin();
    engine::Routine ScenarioLose();
};
