/*
 * Offers the play options twice, on the program itself and on its play sub-command, with both sets
 * writing into one PlayCommand, so either spelling ends in the same fields. The constructor must
 * run before the command line is parsed, and Problem after it, because Problem reads how often
 * each option was given. The PlayCommand is held by reference and has to outlive both steps.
 */
#include "app/PlayArguments.h"

#include <algorithm>

#include "frontend/InputScript.h"
#include "platform/SystemLanguage.h"
#include "screens/LanguageFiles.h"

namespace app {

namespace {

void AddOptions(CLI::App& to, PlayCommand& play, std::vector<CLI::Option*>* added) {
    // Each chained check returns the option it was put on, so every entry in this list is still
    // the option itself. A value outside a range, such as a width of 199, already fails in the
    // parse.
    std::vector<CLI::Option*> options = {
        to.add_option("--lang", play.lang, "language of the texts (e.g. English, German)"),
        to.add_flag("--offline", play.offline, "act as if there were no network"),
        to.add_option("--data-dir", play.dataDir, "where preferences, events and the log are kept"),
        to.add_option("--seed", play.seed, "seed of the game's random numbers"),
        to.add_flag("--fullscreen", play.window.fullscreen, "start in fullscreen (F11 toggles)"),
        to.add_option("--width", play.window.width, "the window's width in points")
            ->check(CLI::Range(200, 8192)),
        to.add_option("--height", play.window.height, "the window's height in points")
            ->check(CLI::Range(200, 8192)),
        to.add_option("--frames", play.window.frames, "run this many frames, then quit (tests)")
            ->check(CLI::Range(uint64_t{1}, frontend::InputScript::kMostFrames)),
        to.add_option("--screenshot", play.window.screenshot,
                      "write the last frame as PNG (tests)"),
        to.add_option("--input", play.window.input,
                      "scripted pointer and key input (tests; see the README)"),
        to.add_option("--record", play.record,
                      "write a replay of this run to the file when it ends (see docs/replay.md)"),
        to.add_flag("--report", play.window.report, "print the frame-time median and p99"),
        to.add_flag("--debug", play.window.debug,
                    "diagnostics: the F1 overlay, developer controls, every log line on the "
                    "terminal"),
    };
    if (added) *added = options;
}

}  // namespace

PlayArguments::PlayArguments(CLI::App& app, PlayCommand& play) : app_(app), play_(play) {
    command_ = app.add_subcommand("play", "Play the game in a window (the default).");
    // Only the program's own set is kept in top_: those are the options that can stand before
    // another sub-command.
    AddOptions(app, play, &top_);
    AddOptions(*command_, play, nullptr);
}

std::string PlayArguments::Problem() const {
    // Without a filter this gives only the sub-commands that were parsed, so a bare `islands`
    // skips the loop.
    for (const CLI::App* sub : app_.get_subcommands()) {
        if (sub == command_) continue;
        for (const CLI::Option* option : top_) {
            if (option->count() == 0) continue;
            const std::string name = option->get_name();
            std::string problem = "islands: " + name + " before " + sub->get_name() +
                                  " is an option of play, which " + sub->get_name() +
                                  " does not use";
            try {
                // Throws when the sub-command has no option of that name, and the hint is then
                // left off. `--screenshot a.png replay run` gets the hint, as replay has that
                // option too; `--seed 4 replay run` does not.
                sub->get_option(name);
                problem += "; write it after the command: islands " + sub->get_name() + " " + name +
                           " ...";
            } catch (const CLI::OptionNotFound&) {
            }
            return problem;
        }
    }
    if (!play_.lang.empty()) {
        const std::vector<std::string> shipped = LanguageFiles::Shipped();
        // The value is turned into a language name first, because the shipped list is compared by
        // name.
        const std::string language = platform::LanguageNameOfLocale(play_.lang);
        if (std::find(shipped.begin(), shipped.end(), language) == shipped.end()) {
            std::string names;
            for (const std::string& s : shipped) names += (names.empty() ? "" : ", ") + s;
            return "islands: --lang " + play_.lang + ": the game has no texts in that language (" +
                   names + ")";
        }
    }
    return {};
}

}  // namespace app
