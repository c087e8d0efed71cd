#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace sim {

// `islands sim`: its options on the command line and the run they ask for.
class SimCommand {
  public:
    explicit SimCommand(CLI::App& app);

    bool Parsed() const { return command_->parsed(); }
    // Plays the run, prints the report; non-zero when the run stopped early.
    int Run() const;

  private:
    // What keeps the level settings from being played: read problems, too few levels.
    std::vector<std::string> LevelProblems() const;

    CLI::App* command_;
    SimOptions options_;
    std::string ads_ = "watch";
    bool json_ = false;
};

}  // namespace sim
