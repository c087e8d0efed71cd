#pragma once

#include <map>
#include <string>

#include "sim/SimResult.h"

namespace sim {

// The run's figures as a table for people or JSON for machines, with the summary: per level
// the attempts and wins, and per stage the win rate and the mean time to the result.
class SimReport {
  public:
    struct StageFigures {
        int played = 0;
        int won = 0;
        double seconds = 0.0;  // sum over the plays
    };
    struct LevelFigures {
        int attempts = 0;
        int won = 0;
        std::map<int, StageFigures> stages;  // by stage number
    };

    static std::map<int, LevelFigures> PerLevel(const SimResult& result);
    static std::string Text(const SimResult& result);
    static std::string Json(const SimResult& result);
    // "throughput: ... game seconds per wall second ...", the speed of a simulation.
    static std::string Throughput(double gameSeconds, double wallSeconds, int jobs);
};

}  // namespace sim
