/*
 * Connects the command line to the simulator. The constructor registers options that write
 * straight into options_, ads_ and json_, and Run reads them, so parsing has to happen in between.
 * The parser keeps references to these members, so the object must stay alive and in place until
 * parsing is done. The report goes to standard output, the progress bar and the abort message to
 * standard error, so the report can be piped on its own.
 */
#include "sim/SimCommand.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "sim/Bot.h"
#include "sim/SimReport.h"
#include "sim/SimRunner.h"

namespace sim {

namespace {

// One line redrawn in place on a terminal.
void DrawBar(double done, const std::string& what) {
    constexpr int kWidth = 30;
    // `done` must lie between 0 and 1, or one of the two lengths turns negative and converts to a
    // huge size; 0.5 draws 15 marks and 15 dots.
    const int filled = static_cast<int>(std::lround(done * kWidth));
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r[%s] %3d%% %-24s", bar.c_str(),
                 static_cast<int>(std::lround(done * 100.0)), what.c_str());
    std::fflush(stderr);
}

std::vector<std::string> AdsModeNames() {
    std::vector<std::string> names;
    for (AdsMode m :
         {AdsMode::Watch, AdsMode::Cancel, AdsMode::Click, AdsMode::Fail, AdsMode::Offline})
        names.emplace_back(AdsModeName(m));
    return names;
}

}  // namespace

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
    // The names come from the bot factory, so an unknown one is rejected while parsing.
    command_->add_option("--bot", options_.bot, "who plays")->check(CLI::IsMember(Bot::Names()));
    command_->add_option("--ads", ads_, "what the ad viewer does with the bonus ads")
        ->check(CLI::IsMember(AdsModeNames()));
    command_
        ->add_option("--stage-limit", options_.stageLimit,
                     "game seconds after which a stage is given up")
        ->check(CLI::Range(1.0, 36000.0));
    command_
        ->add_option("--assets", options_.assets,
                     "play the level settings of this assets folder (default: the game's)")
        ->check(CLI::ExistingDirectory);
    command_->add_flag("--json", json_, "print the results as JSON");
}

int SimCommand::Run() const {
    SimOptions options = options_;
    // The mode is kept as text for the parser and converted here; the membership check has already
    // limited it to the listed names.
    options.ads = AdsModeFromName(ads_).value_or(AdsMode::Watch);
    const bool terminal = isatty(STDERR_FILENO) == 1;
    SimRunner::Progress progress;
    // Without a terminal the callback stays empty, so redirected error output holds no redrawn
    // bars.
    if (terminal) progress = DrawBar;
    const SimResult result = SimRunner{options}.RunAll(progress);
    // The bar takes 62 columns with a text of up to 24 characters, so 64 blanks wipe it.
    if (terminal) std::fprintf(stderr, "\r%*s\r", 64, "");
    std::cout << (json_ ? SimReport::Json(result) : SimReport::Text(result));
    // The report is printed in either case; only the exit status and this message tell that the
    // run stopped early.
    if (!result.aborted.empty()) {
        std::cerr << "islands sim: " << result.aborted << '\n';
        return 1;
    }
    return 0;
}

}  // namespace sim
