#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace app {

// `islands replay FILE`: plays a recorded run again, headless to its end or in the window, and
// prints the frame it ended on and the hash of the game's state there.
class ReplayCommand {
  public:
    explicit ReplayCommand(CLI::App& app);
    bool Parsed() const { return command_->parsed(); }
    int Run() const;

  private:
    CLI::App* command_;
    std::string file_;
    bool window_ = false;
    std::string screenshot_;
};

}  // namespace app
