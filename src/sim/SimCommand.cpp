/*
 * Connects the command line to the simulator: the constructor declares the options, and Run checks
 * the level settings, plays the runs and prints the result. The report goes to stdout, while the
 * progress bar, speed and errors go to stderr, so the output can be piped or compared. Bad
 * settings end the command before any run is played.
 */
#include "sim/SimCommand.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <spdlog/fmt/fmt.h>

#include "engine/base/TextFile.h"
#include "levels/AssetChecker.h"
#include "levels/SettingsReader.h"
#include "scenes/Templates.h"
#include "sim/Bot.h"
#include "sim/SimJobs.h"
#include "sim/SimReport.h"
#include "sim/SimRunner.h"

namespace sim {

namespace {

// One line redrawn in place on a terminal.
void DrawBar(double done, const std::string& what) {
    // `done` must lie between 0 and 1, since a larger value would make the count of dots negative.
    // At 0.5 the bar has 15 hashes, 15 dots and reads 50%.
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(std::lround(done * kWidth));
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    // The carriage return goes back to the start of the line, and padding the label to 24
    // characters wipes the rest of a longer one.
    std::fprintf(stderr, "\r[%s] %3d%% %-24s", bar.c_str(),
                 static_cast<int>(std::lround(done * 100.0)), what.c_str());
    std::fflush(stderr);
}

// The list is written out by hand: a mode missing here would be refused by the check on --ads.
std::vector<std::string> AdsModeNames() {
    std::vector<std::string> names;
    for (AdsMode m :
         {AdsMode::Watch, AdsMode::Cancel, AdsMode::Click, AdsMode::Fail, AdsMode::Offline})
        names.emplace_back(AdsModeName(m));
    return names;
}

}  // namespace

// Reads the settings once just to find problems. The text root is switched to the --assets folder
// for the reading and put back afterwards, so the check leaves the process-wide root as it found
// it.
std::vector<std::string> SimCommand::LevelProblems() const {
    const std::filesystem::path root = engine::TextFile::Root();
    if (!options_.assets.empty()) engine::TextFile::SetRoot(options_.assets);
    scenes::Templates::RegisterAll();
    using Varn::GeneratorNameSpace::AssetChecker;
    Varn::GeneratorNameSpace::SettingsReader::Loaded loaded =
        Varn::GeneratorNameSpace::SettingsReader::LoadAll();
    // The number of levels is judged only after a clean read, so a settings file that failed to
    // read does not bring a second complaint about too few levels.
    if (loaded.problems.empty())
        if (auto few = AssetChecker::TooFewLevels(loaded.levels.size()))
            loaded.problems.push_back(std::move(*few));
    engine::TextFile::SetRoot(root);
    return loaded.problems;
}

// CLI11 keeps references to the bound members and writes to them while parsing, so this object has
// to stay alive at the same address until the parse is done. The members' initial values serve as
// the defaults.
SimCommand::SimCommand(CLI::App& app) {
    command_ = app.add_subcommand(
        "sim", "Play whole levels headless with a bot and print each stage's result.");
    command_
        ->add_option("--levels", options_.levels, "level attempts to play (a lost level repeats)")
        ->check(CLI::Range(1, 1000));
    command_
        ->add_option("--level", options_.firstLevel,
                     "the level the player has reached at the start")
        ->check(CLI::Range(1, 100000));
    command_->add_option("--seed", options_.seed, "seed of the game's random numbers");
    command_
        ->add_option("--runs", options_.runs,
                     "runs to play with the seeds seed, seed + 1, ...; the summary sums them up")
        ->check(CLI::Range(1, 10000));
    command_->add_option("--bot", options_.bot, "who plays")->check(CLI::IsMember(Bot::Names()));
    command_->add_option("--ads", ads_, "what the ad viewer does with the bonus ads")
        ->check(CLI::IsMember(AdsModeNames()));
    command_
        ->add_option("--stage-limit", options_.stageLimit,
                     "game seconds after which a stage is given up")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The range check alone lets "nan" through: no comparison with it is true.
                double seconds = 0.0;
                // The order matters: the text must parse before `seconds` means anything, and
                // "nan" or "inf" parse fine but fail the finite check.
                if (!CLI::detail::lexical_cast(text, seconds) || !std::isfinite(seconds) ||
                    seconds < 1.0 || seconds > 36000.0)
                    return "a number of seconds from 1 to 36000, not " + text;
                // An empty string tells CLI11 that the value is accepted; other text is shown as
                // the error.
                return {};
            },
            "SECONDS in [1 - 36000]"));
    command_
        ->add_option("--assets", options_.assets,
                     "play the level settings of this assets folder (default: the game's)")
        ->check(CLI::ExistingDirectory);
    command_
        ->add_option("--jobs", options_.jobs,
                     "worker processes playing runs side by side (default: the machine's cores)")
        ->check(CLI::Range(1, 1024));
    command_->add_flag("--json", json_, "print the results as JSON");
}

// Returns 1 for unplayable settings and for a run that stopped early. In the second case the
// report is still printed first, with what was played up to then.
int SimCommand::Run() const {
    if (const std::vector<std::string> problems = LevelProblems(); !problems.empty()) {
        for (const std::string& p : problems) std::cerr << p << '\n';
        std::cerr << "islands sim: the level settings in "
                  << (options_.assets.empty() ? engine::TextFile::Root().string() : options_.assets)
                  << " cannot be played (islands check-assets names every problem)\n";
        return 1;
    }
    SimOptions options = options_;
    // The option check has already limited the name to the known modes, so the fallback just
    // repeats the default.
    options.ads = AdsModeFromName(ads_).value_or(AdsMode::Watch);
    // The bar is drawn only on a terminal; in a redirected stderr its carriage returns would pile
    // up as clutter.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    SimRunner::Progress progress;
    if (terminal) progress = DrawBar;
    // A steady clock, so that a change of the system time during a long simulation cannot distort
    // the speed.
    const auto start = std::chrono::steady_clock::now();
    const SimResult result = SimRunner{options}.RunAll(progress);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 64 blanks cover the 62 columns DrawBar fills, so the report starts on a clean line.
    if (terminal) std::fprintf(stderr, "\r%*s\r", 64, "");
    std::cout << (json_ ? SimReport::Json(result) : SimReport::Text(result));
    // The speed goes to stderr, so that the report itself is the same for every --jobs.
    std::cout << std::flush;
    std::cerr << SimReport::Throughput(result.gameSeconds, wall, SimJobs::Jobs(options)) << '\n';
    if (!result.aborted.empty()) {
        std::cerr << "islands sim: " << result.aborted << '\n';
        return 1;
    }
    return 0;
}

}  // namespace sim
