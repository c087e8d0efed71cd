#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "app/PlayCommand.h"

namespace app {

// The options of `islands play`, taken by the program itself too (playing is the default).
class PlayArguments {
  public:
    // Adds the play options to `app` and to its `play` sub-command, both filling `play`.
    PlayArguments(CLI::App& app, PlayCommand& play);

    CLI::App* Command() const { return command_; }
    // What is wrong with the command line once parsed, empty when nothing is: a play option
    // given before another sub-command (`islands --seed 4 sim`), or a language the game has no
    // file for.
    std::string Problem() const;

  private:
    CLI::App& app_;
    PlayCommand& play_;
    CLI::App* command_;
    std::vector<CLI::Option*> top_;  // the options as the program's own
};

}  // namespace app
