#include <CLI/CLI.hpp>

#include <iostream>

#include "app/PlayCommand.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
    CLI::App app{"Islands: steer a growing group of island tiles across open water."};
    app.set_version_flag("--version", std::string{"islands "} + platform::Version());
    app.require_subcommand(0, 1);

    // Playing is the default: `islands` and `islands play` take the same options.
    app::PlayCommand play;
    CLI::App* playCommand = app.add_subcommand("play", "play the game in a window (the default)");
    playCommand->fallthrough();
    app.add_option("--lang", play.lang, "language of the texts (e.g. English, German)");
    app.add_flag("--offline", play.offline, "act as if there were no network");
    app.add_option("--data-dir", play.dataDir, "where preferences and the log are kept");
    app.add_option("--seed", play.seed, "seed of the game's random numbers");
    app.add_flag("--fullscreen", play.window.fullscreen, "start in fullscreen (F11 toggles)");
    app.add_option("--frames", play.window.frames, "run this many frames, then quit (tests)");
    app.add_option("--screenshot", play.window.screenshot, "write the last frame as PNG (tests)");
    app.add_option("--input", play.window.input, "scripted pointer and key input (tests)");
    app.add_flag("--report", play.window.report, "print the frame-time median and p99");

    CLI11_PARSE(app, argc, argv);
    return play.Run();
}
