#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/SimResult.h"

namespace sim {

// Plays whole levels headless through the real start-up and game scenes: the bot holds the
// joystick, the pilot presses the buttons, the local ad service's scripted viewer watches the
// ads. Every run starts as a fresh install would, so that a seed always plays the same game.
class SimRunner {
  public:
    // Told at each stage's start and end: the share of the run done and what is playing.
    using Progress = std::function<void(double done, const std::string& what)>;

    // Fixed frame length of the run, as a 60 Hz display gives.
    static constexpr double kFrame = 1.0 / 60.0;

    explicit SimRunner(SimOptions options) : options_(std::move(options)) {}

    // An unknown bot name gives a result whose `aborted` says so. Plays one run, with the
    // options' seed.
    SimResult Run(const Progress& progress = {});
    // Plays every run the options ask for, on the options' jobs, and sums them up.
    SimResult RunAll(const Progress& progress = {});

    // The runs' stages in order and their totals; the level reached is the last run's.
    static SimResult Combine(const SimOptions& options, const std::vector<SimResult>& runs);

  private:
    SimOptions options_;
};

}  // namespace sim
