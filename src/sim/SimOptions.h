#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// How the scripted viewer of the local ad service treats the ads the bot asks for.
enum class AdsMode { Watch, Cancel, Click, Fail, Offline };

std::optional<AdsMode> AdsModeFromName(const std::string& name);
const char* AdsModeName(AdsMode mode);

// One run of the balance simulator.
struct SimOptions {
    int levels = 1;      // level attempts to play; a lost level is played again
    int firstLevel = 1;  // the stored progress the run starts from (1 = a fresh player)
    uint32_t seed = 1;
    // Runs to play, each a fresh player, with the seeds seed, seed + 1, ...; the report sums
    // them up.
    int runs = 1;
    std::string bot = "greedy";
    AdsMode ads = AdsMode::Watch;
    // A stage still running after this much game time is given up: the player restarts the
    // game, which loses the level.
    double stageLimit = 600.0;
    // Another assets folder to play (level settings under trial); empty: the game's own.
    std::string assets;
    // Worker processes playing the runs side by side; 0: one a core. The report is the same
    // for every number.
    int jobs = 0;
};

}  // namespace sim
