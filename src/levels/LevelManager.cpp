/*
 * Runs the level from its start through its stages to a win or a loss. phase_ guards the flow:
 * StartGame moves it to Playing, TakeResult to Result, and OnNextStage either back to Playing with
 * the next stage or to Ending, where the scene load is requested. Calls that arrive in the wrong
 * phase are turned away. Win and loss calls reach the current object through Instance and change
 * nothing without one.
 */
#include "levels/LevelManager.h"

#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Prefs.h"
#include "engine/world/Scenes.h"
#include "engine/world/Time.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelEvents.h"
#include "levels/ScoreMenu.h"
#include "platform/Analytics.h"
#include "screens/StoredKeys.h"
#include "screens/Wallet.h"
#include "world/Unit.h"

namespace Varn::IslandsNamespace {

engine::Ref<LevelManager> LevelManager::Instance;
float LevelManager::size_ = 0.0f;

namespace {
const bool registered = [] {
    // Static state outlives a LevelManager object, so this callback puts it back to its starting
    // values.
    engine::ClassState::Register("LevelManager", [] {
        LevelManager::Instance.Reset();
        LevelManager::SetSize(0.0f);
        LevelManager::OnGameAreaSizeChanged().Clear();
    });
    return true;
}();

// An id outside the list yields null instead of reading past its end.
const engine::Material* At(const std::vector<const engine::Material*>& list, int id) {
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
    return list[static_cast<size_t>(id)];
}
}  // namespace

void LevelManager::OnCreate() {
    Instance = this;
}

engine::Ref<PlayerIslands> LevelManager::Player() {
    return Instance ? Instance->player : engine::Ref<PlayerIslands>{};
}

engine::EventList<int>& LevelManager::OnGameAreaSizeChanged() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static engine::EventList<int> list;
    return list;
}

void LevelManager::OnFirstFrame() {
    engine::Time::SetTargetFrameRate(60);
}

void LevelManager::StartGame() {
    if (phase_ != Phase::BeforeStart) {
        engine::Log::Write("StartGame: the level is under way already");
        return;
    }
    level = engine::Prefs::GetInt(StoredKeys::Level);
    // Counted before the event, which reports this same stored count.
    StoredKeys::Count(StoredKeys::LevelStartCountAllTime);
    SendStartLevelEvent();
    // Set before the stage starts, since TakeResult turns away results in any other phase.
    phase_ = Phase::Playing;
    if (!generator) return;
    // A negative stored count plays the first level.
    generator->StartStage(StoredKeys::LevelsWon() % 5, 0);
    // Sent after StartStage, because CurrentStage is filled in there.
    OnGameAreaSizeChanged().Invoke(generator->CurrentStage().GameArea);
}

// The first result of a stage counts: it moves the phase on, so a loss that follows a win, or a
// second win, is logged and dropped.
bool LevelManager::TakeResult(bool won) {
    if (phase_ != Phase::Playing) {
        engine::Log::Write(won ? "Stage won ignored: no running stage awaits a result"
                               : "Stage lost ignored: no running stage awaits a result");
        return false;
    }
    phase_ = Phase::Result;
    lost_ = !won;
    return true;
}

void LevelManager::CallWinState() {
    engine::Log::Write("CallWinState");
    if (!Instance || !Instance->TakeResult(true)) return;
    LevelManager& m = *Instance;
    // Units are healed before ShowResult passes the group to the menu for its stats.
    if (m.player)
        for (const auto& unit : m.player->Units)
            if (unit) unit->SetToMaxHealty();
    if (m.menu) {
        if (m.generator) m.menu->stage = m.generator->CurrentStageId + 1;
        m.menu->Lose = false;
        m.menu->Win = true;
    }
    m.ShowResult();
}

void LevelManager::CallLoseState() {
    engine::Log::Write("CallLoseState");
    if (!Instance || !Instance->TakeResult(false)) return;
    LevelManager& m = *Instance;
    if (m.menu) {
        m.menu->Win = false;
        m.menu->Lose = true;
    }
    m.ShowResult();
}

void LevelManager::ShowResult() {
    if (menu) {
        menu->GetObject().SetActive(true);
        if (player) menu->SetStats(*player);
    }
    if (inputCanvas) inputCanvas->SetActive(false);
}

void LevelManager::OnNextStage() {
    if (phase_ != Phase::Result || !generator) return;  // one press per result
    if (lost_) {
        phase_ = Phase::Ending;
        generator->SendStageFinishEvent(false);
        LoseLevelState();
        return;
    }
    // Goes out while the generator still holds the finished stage's id; StartStage below replaces
    // it.
    generator->SendStageFinishEvent(true);
    // Stage indexes run from 0, so 4 is the fifth and last stage. Ending keeps a second press from
    // banking the wallet or reporting the level again.
    if (generator->CurrentStageId >= 4) {
        phase_ = Phase::Ending;
        Wallet::Bank();
        SendFinishLevelEvent();
        WinLevelState();
        return;
    }
    platform::Analytics::Events().SendBuffer();
    phase_ = Phase::Playing;
    generator->StartStage(generator->CurrentLevelId, generator->CurrentStageId + 1);
    OnGameAreaSizeChanged().Invoke(generator->CurrentStage().GameArea);
    if (inputCanvas) inputCanvas->SetActive(true);
    if (menu) {
        menu->GetObject().SetActive(false);
        menu->Lose = false;
        menu->Win = false;
    }
}

void LevelManager::SendStartLevelEvent() {
    GeneratorNameSpace::LevelEvents::SendLevelStart();
}

void LevelManager::SendFinishLevelEvent() {
    GeneratorNameSpace::LevelEvents::SendLevelFinish(true, generator->CurrentStageId);
}

void LevelManager::WinLevelState() {
    // Raised after OnNextStage has sent the finish event, so that report is built from the stored
    // values as they were before.
    StoredKeys::Add(StoredKeys::Level, 1);
    engine::Time::SetTimeScale(1.0f);
    engine::Scenes::Load(1);
}

void LevelManager::LoseLevelState() {
    // The load happens at the start of the next frame, so the report below still goes out.
    engine::Time::SetTimeScale(1.0f);
    engine::Scenes::Load(1);
    GeneratorNameSpace::LevelEvents::SendLevelFinish(false, generator->CurrentStageId);
}

int LevelManager::LockedColor() {
    // Without an instance the skin count passed on is 0.
    return StoredKeys::ChosenSkin(Instance ? static_cast<int>(Instance->Skins.size()) : 0);
}

const engine::Material* LevelManager::GetColor(int id) {
    return Instance ? At(Instance->Skins, id) : nullptr;
}
const engine::Material* LevelManager::GetDefaultSkin() {
    return Instance ? Instance->DefaultSkins : nullptr;
}
const engine::Material* LevelManager::GetColorUnit(int id) {
    return Instance ? At(Instance->SkinsUnit, id) : nullptr;
}
const engine::Material* LevelManager::GetDefaultSkinUnit() {
    return Instance ? Instance->DefaultSkinUnit : nullptr;
}

}  // namespace Varn::IslandsNamespace
