#pragma once

#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "sim/SimResult.h"

namespace engine {
class World;
}
namespace Varn::IslandsNamespace {
class ControlSystem;
}

namespace sim {

class Bot;

// Watches the game scene frame by frame: notices each stage's start and result, counts the
// enemy groups the player breaks up, and hands the bot the joystick while a stage runs.
class StageTracker {
  public:
    enum class Event { None, StageStarted, StageEnded, LevelEnded };

    // Steering is decided every this many frames, a player's reaction rate.
    static constexpr int kSteerEvery = 6;
    // Tiles of two groups in battle are this close, centre to centre.
    static constexpr float kTouch = 6.0f;

    StageTracker(Bot& bot, double stageLimit) : bot_(bot), stageLimit_(stageLimit) {}

    // Called after every frame.
    Event Update(engine::World& world);

    const std::vector<StageResult>& Stages() const { return stages_; }
    int LevelsEnded() const { return levelsEnded_; }
    int LevelsWon() const { return levelsWon_; }
    bool Playing() const { return phase_ == Phase::Playing; }
    // The stage under way or last ended, as "level L stage S".
    int Level() const { return level_; }
    int Stage() const { return stage_; }

  private:
    enum class Phase { Waiting, Playing, Result };

    void Steer(engine::World& world);
    void CountBeaten();
    StageResult EndStage(engine::World& world, const char* outcome);
    // Who beat the player: "boss", "enemy" or "both" (broke up together).
    std::string Victor() const;

    Bot& bot_;
    double stageLimit_;
    Phase phase_ = Phase::Waiting;
    bool levelEnding_ = false;
    bool levelWon_ = false;
    int level_ = 0;
    int stage_ = 0;
    double stageStart_ = 0.0;
    int beaten_ = 0;
    uint64_t frames_ = 0;
    std::vector<engine::Ref<Varn::IslandsNamespace::ControlSystem>> enemies_;
    std::vector<StageResult> stages_;
    int levelsEnded_ = 0;
    int levelsWon_ = 0;
};

}  // namespace sim
