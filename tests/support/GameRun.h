#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/GameSceneWorld.h"
#include "support/RunInvariants.h"
#include "support/RunSteering.h"

namespace testing_support {

// The game scene as shipped, played through for a long while: the start screen's play, the
// generator's stages from the level settings, the boss after its countdown, the result
// screen's next button, and the scene reload after every level. The player's group is
// steered as in RunSteering; after every frame the run checks the invariants.
class GameRun {
  public:
    struct Tally {
        int levels = 0, stages = 0, wins = 0, losses = 0, battles = 0, frames = 0;
        size_t mostTiles = 0;
    };

    GameRun(GameSceneWorld& g, uint32_t seed, SteeringStyle style);

    // Plays `seconds` of game time; returns the faults found, stopping after `maxFaults`.
    std::vector<std::string> Play(double seconds, size_t maxFaults = 10);
    const Tally& Counts() const { return tally_; }

  private:
    // Between frames: a new level starts its game; a result screen is answered after a
    // moment; otherwise the player steers.
    void Drive();
    std::string Where() const;

    GameSceneWorld& g_;
    RunSteering steering_;
    RunInvariants invariants_;
    Tally tally_;
    engine::Ref<Varn::IslandsNamespace::LevelManager> manager_;
    int stageId_ = -1;
    int resultFrames_ = 0;  // frames the result screen has been answerable
};

}  // namespace testing_support
