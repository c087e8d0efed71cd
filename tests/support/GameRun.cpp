/*
 * Plays the shipped game scene frame by frame. Play loads it once; before each step Drive looks at
 * the current level manager and starts a game, answers the result screen or steers the player.
 * After the step the invariants append faults to the caller's list, and their counters are copied
 * into the tally. A reload shows up only as a different manager, so Drive compares it with the one
 * it saw last.
 */
#include "support/GameRun.h"

#include <algorithm>
#include <sstream>

#include "engine/ui/Button.h"

namespace testing_support {

using Varn::IslandsNamespace::LevelManager;

GameRun::GameRun(GameSceneWorld& g, uint32_t seed, SteeringStyle style)
    : g_(g), steering_(seed, style) {}

std::string GameRun::Where() const {
    std::ostringstream out;
    out << "level " << tally_.levels << ", stage id " << stageId_ << ", frame " << tally_.frames
        << ", t = " << g_.t.world.Seconds() << " s";
    return out.str();
}

std::vector<std::string> GameRun::Play(double seconds, size_t maxFaults) {
    std::vector<std::string> faults;
    engine::World& world = g_.t.world;
    g_.Load();
    const double end = world.Seconds() + seconds;
    // The result screen stops game time: the frames bound the run as well.
    const int frameBudget = static_cast<int>(seconds * 120.0) + 600;
    while (world.Seconds() < end && tally_.frames < frameBudget && faults.size() < maxFaults) {
        Drive();
        steering_.UpsetEnemies();
        world.Step(steering_.FrameLength(world.FrameLength()));
        ++tally_.frames;
        invariants_.AfterFrame(
            world.Seconds(), g_.t.log, [this] { return Where(); }, faults);
        tally_.battles = invariants_.Battles();
        tally_.losses = invariants_.Losses();
        tally_.wins = invariants_.Wins();
        // Empty until Drive has met the first manager, and the player may be absent, so both are
        // checked before the peak is read.
        if (manager_ && manager_->player)
            tally_.mostTiles = std::max(tally_.mostTiles, manager_->player->Islands.size());
    }
    return faults;
}

void GameRun::Drive() {
    LevelManager* manager = LevelManager::Instance.Get();
    if (!manager) return;  // a reload is under way
    if (manager != manager_.Get()) {
        // A fresh scene: the start screen's play button.
        manager_ = manager;
        // The stage id goes back to -1 so that the new level's first stage counts even when its id
        // equals the last one played.
        ++tally_.levels;
        invariants_.StartLevel();
        stageId_ = -1;
        resultFrames_ = 0;
        manager->StartGame();
    }
    if (manager->generator && manager->generator->CurrentStageId != stageId_) {
        stageId_ = manager->generator->CurrentStageId;
        ++tally_.stages;
    }
    if (manager->menu && manager->menu->GetObject().ActiveInHierarchy()) {
        // Only frames in which the button accepts a press are counted, so the click comes on the
        // 31st of them.
        engine::Button* next = manager->menu->NextButton.Get();
        // A player reads the result for a moment before pressing next.
        if (next && next->Accepts() && ++resultFrames_ > 30) {
            resultFrames_ = 0;
            next->Click();
        }
        // No steering while the menu is up.
        return;
    }
    if (manager->player && manager->player->PlayerJoystick)
        steering_.Steer(*manager->player->PlayerJoystick, *manager->player,
                        engine::Ref<Varn::IslandsNamespace::ControlSystem>{g_.Boss()},
                        g_.t.world.Seconds());
}

}  // namespace testing_support
