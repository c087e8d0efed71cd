#include "sim/StageTracker.h"

#include <algorithm>

#include "engine/ui/Joystick.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "levels/ScoreMenu.h"
#include "screens/StartScreen.h"
#include "screens/Wallet.h"
#include "sim/Bot.h"
#include "sim/SimView.h"

namespace sim {

using Varn::IslandsNamespace::LevelManager;

namespace {
bool Shown(const engine::SceneObject& o) {
    return o.ActiveInHierarchy();
}
}  // namespace

StageTracker::Event StageTracker::Update(engine::World& world) {
    ++frames_;
    if (!LevelManager::Instance) return Event::None;
    LevelManager& manager = *LevelManager::Instance;
    if (!manager.menu || !manager.generator || !manager.player) return Event::None;
    const bool startScreen =
        manager.generator->screenStart && Shown(manager.generator->screenStart->GetObject());
    const bool result = Shown(manager.menu->GetObject());

    if (startScreen) {
        // Back at the start screen: the level that was under way has ended.
        const bool ended = levelEnding_ || phase_ != Phase::Waiting;
        // A load the bot did not bring about (none expected) still closes the stage.
        if (phase_ == Phase::Playing) stages_.push_back(EndStage(world, "abandoned"));
        phase_ = Phase::Waiting;
        if (!ended) return Event::None;
        levelEnding_ = false;
        ++levelsEnded_;
        if (levelWon_) ++levelsWon_;
        levelWon_ = false;
        return Event::LevelEnded;
    }

    if (phase_ != Phase::Playing && !result) {
        phase_ = Phase::Playing;
        level_ = manager.level + 1;
        stage_ = manager.generator->CurrentStageId + 1;
        stageStart_ = world.Seconds();
        beaten_ = 0;
        enemies_.clear();
        bot_.StageStarted();
        Steer(world);
        return Event::StageStarted;
    }

    if (phase_ == Phase::Playing && result) {
        CountBeaten();
        const bool won = !manager.menu->Lose;
        stages_.push_back(EndStage(world, won ? "won" : "lost"));
        if (!won) stages_.back().lostTo = Victor();
        phase_ = Phase::Result;
        levelEnding_ = !won || stage_ >= 5;
        levelWon_ = won && stage_ >= 5;
        return Event::StageEnded;
    }

    if (phase_ == Phase::Playing) {
        if (world.Seconds() - stageStart_ > stageLimit_) {
            // The player gives up and starts the game afresh; the level is lost.
            stages_.push_back(EndStage(world, "timeout"));
            phase_ = Phase::Result;
            levelEnding_ = true;
            world.LoadScene(0);
            return Event::StageEnded;
        }
        if (frames_ % kSteerEvery == 0) Steer(world);
    }
    return Event::None;
}

void StageTracker::Steer(engine::World&) {
    LevelManager& manager = *LevelManager::Instance;
    const SimView view = SimView::Take(*manager.player, *manager.generator);
    CountBeaten();
    for (const SimView::Group& g : view.groups)
        if (g.enemy && !g.boss &&
            std::find(enemies_.begin(), enemies_.end(), g.group) == enemies_.end())
            enemies_.push_back(g.group);
    const double seconds = engine::Time::Seconds() - stageStart_;
    if (manager.player->PlayerJoystick)
        manager.player->PlayerJoystick->SetDirection(bot_.Steer(view, seconds));
}

void StageTracker::CountBeaten() {
    // Enemy groups break up only in a battle with the player: they never fight each other.
    const auto gone =
        std::remove_if(enemies_.begin(), enemies_.end(), [](const auto& g) { return !g; });
    beaten_ += static_cast<int>(enemies_.end() - gone);
    enemies_.erase(gone, enemies_.end());
}

std::string StageTracker::Victor() const {
    // The group that beat the player stays beside it: the nearest one to its tiles.
    LevelManager& manager = *LevelManager::Instance;
    const SimView view = SimView::Take(*manager.player, *manager.generator);
    const SimView::Group* victor = nullptr;
    float nearest = 1e9f;
    for (const SimView::Group& g : view.groups) {
        if (!g.enemy) continue;
        for (const engine::Vec3& t : g.tiles)
            for (const engine::Vec3& o : view.ownTiles)
                if (const float d = glm::length(t - o); d < nearest) {
                    nearest = d;
                    victor = &g;
                }
    }
    // None in touch: the last soldiers of both sides fell in the same volley and both broke up.
    if (!victor || nearest > kTouch) return "both";
    return victor->boss ? "boss" : "enemy";
}

StageResult StageTracker::EndStage(engine::World& world, const char* outcome) {
    StageResult r;
    r.level = level_;
    r.stage = stage_;
    r.outcome = outcome;
    r.seconds = world.Seconds() - stageStart_;
    if (LevelManager::Instance && LevelManager::Instance->player) {
        r.tiles = static_cast<int>(LevelManager::Instance->player->Islands.size());
        r.units = static_cast<int>(LevelManager::Instance->player->Units.size());
    }
    r.enemiesBeaten = beaten_;
    r.money = Wallet::LevelMoney();
    return r;
}

}  // namespace sim
