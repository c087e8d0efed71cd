#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace sim {

// What one stage came to, read off the result screen's moment.
struct StageResult {
    uint32_t seed = 0;     // of the run that played it
    int level = 0;         // level number as the player sees it, from 1
    int stage = 0;         // 1 to 5
    std::string outcome;   // "won", "lost", "timeout" (given up) or "abandoned"
    double seconds = 0.0;  // game time from the stage's start to its result
    int tiles = 0;
    int units = 0;
    int enemiesBeaten = 0;  // enemy groups broken up, the boss not counted
    int money = 0;          // the level's unbanked money at the result
    // For a lost stage, the group that beat the player: "boss" or "enemy"; "both" when it
    // broke up in the same moment.
    std::string lostTo;
};

// A whole run: every stage in play order and the totals.
struct SimResult {
    SimOptions options;
    std::vector<StageResult> stages;
    int levelsPlayed = 0;
    int levelsWon = 0;
    int bankedMoney = 0;   // stored money at the end
    int reachedLevel = 1;  // the level the next start would play
    int bonusPresses = 0;
    int adsWatched = 0;  // ads that closed without failing
    int rewards = 0;     // bonuses granted
    int logErrors = 0;
    double gameSeconds = 0.0;
    std::string aborted;  // why the run stopped early, if it did
};

}  // namespace sim
