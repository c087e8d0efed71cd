/*
 * Plays what follows a stage: switching the object on picks a win sequence, a loss sequence or a
 * plain progress display from the Win and Lose flags. The flags and stage therefore have to be set
 * before activation, with a win already counted in stage. Both sequences are routines that move
 * the progress bar in small timed steps, while the statistics arrive through SetStats. The money
 * bonus index, the rating answer and the time of the last rating offer are kept in Prefs, so they
 * outlast this object.
 */
#include "levels/ScoreMenu.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ads/AdBonus.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Prefs.h"
#include "engine/world/Time.h"
#include "islands/GenericAI.h"
#include "islands/PlayerIslands.h"
#include "levels/LevelEvents.h"
#include "platform/Analytics.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "screens/LocalizationManager.h"
#include "screens/StoredKeys.h"
#include "screens/Vibration.h"

using engine::Prefs;

namespace {
// An unset reference is skipped, here and in the SetActive and SetInteractable helpers, so a
// screen laid out without some element still runs.
void SetText(const engine::Ref<engine::TextElement>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetActive(const engine::Ref<engine::Button>& button, bool active) {
    if (button) button->GetObject().SetActive(active);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// Lands exactly on target once it is within maxDelta, so repeated steps neither overshoot nor
// swing around it: 0.398 towards 0.4 by 0.004 gives 0.4.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

const char* const kOrangeSize = "<color=#FC880C>+1</color>";
const char* const kOrangeArmy = "<color=#FC880C>+4</color>";
const char* const kOrangeInfluence = "<color=#FC880C>+20</color>";
}  // namespace

void ScoreMenu::OnActivate() {
    Varn::AI::GenericAI::Move = false;
    // Win is tested first and so decides if both flags are set.
    if (Win)
        StartRoutine(ScenarioWin());
    else if (Lose)
        StartRoutine(ScenarioLose());
    else
        StartScreen();
    const int level = StoredKeys::LevelsWon();
    SetText(Clevel, std::to_string(level));
    SetText(Nlevel, std::to_string(engine::SaturatingAdd(level, 1)));
    isGetBonus = false;
}

// The comparison is signed on purpose of range: a count of 0 or below hides every marker, where an
// unsigned one would turn -1 into a huge number and show them all.
void ScoreMenu::ShowMarkers(int count) {
    for (size_t i = 0; i < Stages.size(); ++i) SetActive(Stages[i], static_cast<int>(i) < count);
}

void ScoreMenu::StartScreen() {
    if (Progress) Progress->SetValue(static_cast<float>(stage) * 0.2f);
    ShowMarkers(stage);
}

void ScoreMenu::SetStats(const Varn::IslandsNamespace::PlayerIslands& player) {
    const int units = static_cast<int>(player.Units.size());
    SetStats(player.Size(), units, player.Influence());
    Varn::GeneratorNameSpace::LevelEvents::SendResult(player.Size(), units);
}

// Size 2 with 3 units and influence 5 gives 15 + 12.5 + 20 = 47.5, shown as 48.
int ScoreMenu::ScoreOf(int size, int armycount, int influence) {
    const float score = static_cast<float>(armycount) * 5.0f +
                        static_cast<float>(influence) * 2.5f + static_cast<float>(size) * 10.0f;
    // std::round takes a half away from zero.
    return engine::SaturatingInt(std::round(score));
}

void ScoreMenu::SetStats(int size, int armycount, int influence) {
    // The label shows one more than size, while the score uses size itself. The sum is made in
    // long long so that the largest int does not overflow.
    SetText(SizeText, std::to_string(static_cast<long long>(size) + 1));
    SetText(ArmyCountText, std::to_string(armycount));
    SetText(InfluenceText, std::to_string(influence));
    SetText(Score, std::to_string(ScoreOf(size, armycount, influence)));
    // The bonus marks are appended to texts written just above, so they cannot pile up over
    // repeated calls. They appear only while Win is still set, which ends with the win sequence,
    // and no bonus has been taken.
    if (!isGetBonus && Win) {
        if (SizeText) SizeText->text += kOrangeSize;
        if (ArmyCountText) ArmyCountText->text += kOrangeArmy;
        if (InfluenceText) InfluenceText->text += kOrangeInfluence;
    }
}

void ScoreMenu::SetReward() {
    if (stage < 5) {
        SetActive(RewardMoney, false);
        SetInteractable(RewardUnits, true);
        return;
    }
    SetActive(RewardMoney, true);
    SetActive(RewardUnits, false);
    SetInteractable(RewardMoney, true);
    // The index moves before the button text is written, so the new multiplier is the one shown.
    // With the default list, 0 becomes 1 and shows x2, then 2 shows x3, 3 shows x5 and 4 shows x7,
    // where it stays; a set MoneyRewarded mark sends it back to 0.
    if (Prefs::GetInt(StoredKeys::MoneyRewarded) != 0) {
        Prefs::SetInt(StoredKeys::XRewardMoneyStage, 0);
        Prefs::SetInt(StoredKeys::MoneyRewarded, 0);
    } else if (const int moneyStage = MoneyStage(); moneyStage <= 3) {
        Prefs::SetInt(StoredKeys::XRewardMoneyStage, moneyStage + 1);
    }
    SetText(XRewardMoneyText, "x" + std::to_string(MoneyMultiplier()));
}

int ScoreMenu::MoneyStage() {
    return std::clamp(Prefs::GetInt(StoredKeys::XRewardMoneyStage), 0, MoneyStages - 1);
}

int ScoreMenu::MoneyMultiplier() const {
    if (XRewardMoney.empty()) return 1;
    const size_t index = static_cast<size_t>(MoneyStage());
    return XRewardMoney[std::min(index, XRewardMoney.size() - 1)];
}

void ScoreMenu::MoneyReward() {
    AdBonus::MoneyReward(this);
    Prefs::SetInt(StoredKeys::MoneyRewarded, 0);
    isGetBonus = true;
    SetInteractable(RewardMoney, false);
}

void ScoreMenu::UnitsReward() {
    AdBonus::UnitsReward(generator);
    isGetBonus = true;
    SetInteractable(RewardUnits, false);
}

// Shows the earlier stages' markers first and adds the new one at the end. The next button stays
// disabled until then, so the player cannot move on while the sequence runs.
engine::Routine ScoreMenu::ScenarioWin() {
    const float target = static_cast<float>(stage) * 0.2f;
    Varn::AI::GenericAI::Move = false;
    SetInteractable(NextButton, false);
    SetReward();
    engine::Log::Write("Stage" + std::to_string(stage));
    SetText(Title, LocalizationManager::Localized("STAGECLEAR"));
    if (audio) audio->PlayOneShot(WinSound);
    ShowMarkers(stage - 1);
    Vibration::Vibrate();
    float elapsed = 0.0f;
    const float wait = 0.75f;
    engine::Log::Write(fmt::format("{}", target));
    if (Progress) Progress->SetValue(target - 0.2f);
    co_await engine::WaitSeconds(0.75f);

    if (audio) audio->PlayOneShot(ProgressSound);
    // About 75 steps of 0.004 could cover 0.3, more than the 0.2 of one stage, so the bar reaches
    // target after some 50 steps and rests there.
    while (elapsed < wait) {
        if (Progress) Progress->SetValue(MoveTowards(Progress->Value(), target, 0.004f));
        elapsed += 0.01f;
        co_await engine::WaitSeconds(0.01f);
    }

    if (audio) audio->PlayOneShot(stage == 5 ? NewLevel : GetStage);
    // Game time stops only after the last wait of this routine, so no later step here depends on
    // it running.
    engine::Time::SetTimeScale(0.0f);
    if (stage >= 1 && static_cast<size_t>(stage - 1) < Stages.size())
        SetActive(Stages[static_cast<size_t>(stage - 1)], true);
    if (Progress) Progress->SetValue(target);
    Win = false;
    SetInteractable(NextButton, true);
    if (stage >= 5 && Prefs::GetInt(StoredKeys::RateUs) != 1 && StoredKeys::LevelsWon() >= 1)
        OfferRateUs();
}

// Offers the rating at most once in three whole days, counted from the last offer: 2 days and 23
// hours count as 2 and return early. The stored time is renewed only when the menu is shown, so an
// early return does not push the next offer back.
void ScoreMenu::OfferRateUs() {
    const platform::LocalTime now = platform::Services::GetClock().Now();
    if (Prefs::HasKey(StoredKeys::LastOpen)) {
        const std::string stored = Prefs::GetString(StoredKeys::LastOpen);
        if (const auto last = platform::Clock::FromText(stored)) {
            // Whole days, cut towards zero.
            const auto days = std::chrono::duration_cast<std::chrono::days>(now - *last).count();
            engine::Log::Write("days " + std::to_string(days));
            if (days < 3) return;
        } else {
            // Unreadable (an older build wrote it in the device's own format): as if absent.
            engine::Log::Write("LastOpen unreadable: " + stored);
        }
    }
    SetActive(RateUsMenu, true);
    Prefs::SetString(StoredKeys::LastOpen, platform::Clock::ToText(now));
}

engine::Routine ScoreMenu::ScenarioLose() {
    const float v = static_cast<float>(stage) * 0.2f;
    SetText(Title, LocalizationManager::Localized("DEFEAT"));
    SetActive(RewardMoney, false);
    SetActive(RewardUnits, false);
    SetInteractable(NextButton, true);
    if (audio) audio->PlayOneShot(LoseSound);
    ShowMarkers(0);
    engine::Log::Write("Scenario Lose");
    float elapsed = 0.0f;
    const float wait = 2.0f;
    engine::Log::Write(fmt::format("{}", v));
    if (Progress) Progress->SetValue(v);
    co_await engine::WaitSeconds(0.5f);

    // About 200 steps of 0.004 drain up to 0.8, the bar after four won stages; the value set after
    // the loop removes what rounding leaves.
    while (elapsed < wait) {
        if (Progress) Progress->SetValue(MoveTowards(Progress->Value(), 0.0f, 0.004f));
        elapsed += 0.01f;
        co_await engine::WaitSeconds(0.01f);
    }
    if (Progress) Progress->SetValue(0.0f);
}

void ScoreMenu::CloseRateUs() {
    SetActive(RateUsMenu, false);
}

void ScoreMenu::SendRateUsData(int score) {
    // Builds a fresh set of parameters per call, so the two services do not share one object.
    auto params = [score] {
        platform::EventParams p;
        p.Add("show_reason", "new_player").Add("rate_result", static_cast<int32_t>(score));
        return p;
    };
    platform::Analytics::Events().ReportEvent("rate_us", params());
    platform::Analytics::Custom().CustomEvent("rate_us", params());
}

// Storing RateUs as 1 is what stops ScenarioWin from offering again; CloseRateUs leaves it alone,
// so a closed menu can come back. It is stored even when no store address is set.
void ScoreMenu::RateUsOpen() {
    platform::Analytics::Events().SendBuffer();
    Prefs::SetInt(StoredKeys::RateUs, 1);
    // The game's page in the app store is a build setting.
    const std::string& address = platform::BuildSettings::Get().storeAddress;
    if (!address.empty()) platform::Services::GetDevice().OpenUrl(address);
    SetActive(RateUsMenu, false);
}
