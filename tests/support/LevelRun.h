#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Joystick.h"
#include "islands/PlayerIslands.h"
#include "support/IslandScene.h"
#include "support/RunInvariants.h"
#include "support/RunSteering.h"

namespace testing_support {

// How a run plays: the stages' sizes and crowds, and how the player steers.
struct LevelRunStyle {
    float firstAreaSize = 22.0f;  // each later stage of a level is 4 larger
    int enemies = 2;              // per stage, one more every second stage
    float freeTiles = 0.08f;      // share of the grid's cells holding a free tile
    SteeringStyle steering;
};

// Levels of five stages laid out in the stage generator's way but more crowded, from the
// game's templates: free tiles of every kind in clumps, drowning soldiers, debris, wandering
// enemy groups and a boss after a countdown. The player's group is steered through its joystick by
// changing intents; a beaten boss shows the result screen (time scale 0) and starts the next stage;
// a lost level or a won fifth stage reloads the game scene. After every frame the run checks the
// invariants of RunInvariants.
class LevelRun {
  public:
    struct Tally {
        int levels = 0, stages = 0, bosses = 0, losses = 0, battles = 0, frames = 0;
        size_t mostTiles = 0;  // the player's largest group
        long glides = 0;       // frames of claimed tiles on their way, summed over tiles
    };

    LevelRun(TestWorld& t, uint32_t seed, LevelRunStyle style);

    // Plays `seconds` of game time; returns the faults found, stopping after `maxFaults`.
    std::vector<std::string> Play(double seconds, size_t maxFaults = 10);
    const Tally& Counts() const { return tally_; }

  private:
    void BuildLevel();
    void StartStage();
    void NextStage();
    void Reload();
    void ClearStage();
    void SendBoss();
    void FollowFlow();
    void AfterFrame(std::vector<std::string>& faults);

    engine::Vec3 RandomCellNear(const engine::Vec3& centre, float spread);
    Varn::IslandsNamespace::GenericIsland& CopyTile(const engine::Template& tmpl,
                                                    const engine::Vec3& position);
    Varn::IslandsNamespace::ControlSystem& MakeEnemy(const engine::Vec3& position, int extraTiles,
                                                     int extraUnits);
    void MakeDebris(const engine::Vec3& position);
    const engine::Template& RandomTileKind();
    double Uniform() { return std::uniform_real_distribution<double>{0.0, 1.0}(rng_); }
    int Below(int n) { return std::uniform_int_distribution<int>{0, n - 1}(rng_); }
    double Now() const;
    std::string Where() const;

    TestWorld& t_;
    LevelRunStyle style_;
    std::mt19937 rng_;
    RunInvariants invariants_;
    RunSteering steering_;
    Tally tally_;

    std::unique_ptr<IslandScene> scene_;
    engine::Ref<engine::Joystick> stick_;
    engine::Ref<Varn::IslandsNamespace::PlayerIslands> player_;
    engine::Ref<engine::SceneObject> stageRoot_;
    engine::Ref<Varn::IslandsNamespace::ControlSystem> boss_;
    int stage_ = 0;  // 1 to 5 within the level, 0 before its first
    bool stagePending_ = false;
    bool bossSent_ = false;
    double stageStart_ = 0.0;
    double loseAt_ = -1.0;
    int resultFrames_ = 0;  // the result screen's frames still to show
};

}  // namespace testing_support
