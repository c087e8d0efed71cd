/*
 * Turns a finished SimResult into a text table, a JSON document or a single line about speed. Text
 * and Json list the stages in the order they came, then go through PerLevel, which folds the same
 * stages into figures by level and stage for the summary. The won, lost and timed-out totals are
 * counted from the stages as well, while the other totals are printed as the result holds them.
 * Nothing is kept between calls.
 */
#include "sim/SimReport.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

// Hundredths are enough, and keep the output the same wherever it is printed.
double Rounded(double seconds) {
    // Halves round away from zero: 7.128 becomes 712.8, then 713, then 7.13.
    return std::round(seconds * 100.0) / 100.0;
}

// The word must match exactly, so a stage with some other outcome would still have its row but be
// missing from the summary's counts.
int Count(const SimResult& r, const std::string& outcome) {
    int n = 0;
    for (const StageResult& s : r.stages)
        if (s.outcome == outcome) ++n;
    return n;
}

}  // namespace

// Plays of the same level under different seeds fall into one entry, and the map yields levels in
// ascending order. Say one seed wins all five stages of level 3 and another loses its stage 2:
// level 3 then has 2 attempts and 1 won, stage 1 has 2 of 2, stage 2 has 1 of 2, and stages 3 to 5
// have 1 of 1 each.
std::map<int, SimReport::LevelFigures> SimReport::PerLevel(const SimResult& result) {
    std::map<int, LevelFigures> levels;
    for (const StageResult& s : result.stages) {
        LevelFigures& level = levels[s.level];
        // An entry comes into being only for a stage that was played, so `played` is at least 1 in
        // each; the mean times in Text and Json divide by it unchecked.
        StageFigures& stage = level.stages[s.stage];
        ++stage.played;
        stage.seconds += s.seconds;
        // A timeout or an abandoned stage ends the attempt just as a loss does. A run stopped
        // after a won stage 2 adds to the stage figures but not to the attempts.
        const bool won = s.outcome == "won";
        if (won) ++stage.won;
        // A level attempt ends with its first stage not won, or with its fifth won.
        if (!won || s.stage >= 5) ++level.attempts;
        if (won && s.stage >= 5) ++level.won;
    }
    return levels;
}

std::string SimReport::Text(const SimResult& r) {
    const SimOptions& o = r.options;
    const bool many = o.runs > 1;
    // The last seed is the first plus the runs less one: seed 7 with 4 runs reads "seeds 7 to 10".
    const std::string seeds =
        many ? fmt::format("seeds {} to {}", o.seed, o.seed + static_cast<uint32_t>(o.runs) - 1)
             : fmt::format("seed {}", o.seed);
    std::string out =
        fmt::format("islands sim: bot {}, {}, ads {}, {} level{} from level {}\n", o.bot, seeds,
                    AdsModeName(o.ads), o.levels, o.levels == 1 ? "" : "s", o.firstLevel);
    if (many) out += fmt::format("{:>10} ", "seed");
    // The column widths are written out again in the row format below, so the two must change
    // together.
    out += fmt::format("{:>5} {:>5} {:<9} {:>8} {:>5} {:>5} {:>6} {:>6}  {}\n", "level", "stage",
                       "result", "seconds", "tiles", "units", "beaten", "money", "lost to");
    for (const StageResult& s : r.stages) {
        if (many) out += fmt::format("{:>10} ", s.seed);
        out += fmt::format("{:>5} {:>5} {:<9} {:>8.2f} {:>5} {:>5} {:>6} {:>6}  {}\n", s.level,
                           s.stage, s.outcome, Rounded(s.seconds), s.tiles, s.units,
                           s.enemiesBeaten, s.money, s.lostTo);
    }
    out += fmt::format("summary: {} of {} level{} won; {} stage{}: {} won, {} lost, {} timed out\n",
                       r.levelsWon, r.levelsPlayed, r.levelsPlayed == 1 ? "" : "s", r.stages.size(),
                       r.stages.size() == 1 ? "" : "s", Count(r, "won"), Count(r, "lost"),
                       Count(r, "timeout") + Count(r, "abandoned"));
    for (const auto& [number, level] : PerLevel(r)) {
        out += fmt::format("  level {}: {} of {} won; stage wins and mean seconds:", number,
                           level.won, level.attempts);
        for (const auto& [stage, f] : level.stages)
            out += fmt::format(" {}:{}/{} {:.1f}s", stage, f.won, f.played,
                               Rounded(f.seconds / f.played));
        out += '\n';
    }
    // With several runs the money is their sum, and the next level is left out because the
    // combined result knows just the last run's.
    out += fmt::format(
        "  money banked {}{}; bonus presses {}, ads watched {}, rewards {}; "
        "game time {:.1f}s; logged errors {}\n",
        r.bankedMoney, many ? " in all" : fmt::format("; next level {}", r.reachedLevel),
        r.bonusPresses, r.adsWatched, r.rewards, Rounded(r.gameSeconds), r.logErrors);
    if (!r.aborted.empty()) out += "stopped early: " + r.aborted + '\n';
    return out;
}

std::string SimReport::Json(const SimResult& r) {
    using nlohmann::ordered_json;
    // The ordered variant keeps keys as inserted; the plain json type would sort them by name.
    ordered_json stages = ordered_json::array();
    for (const StageResult& s : r.stages)
        stages.push_back({{"seed", s.seed},
                          {"level", s.level},
                          {"stage", s.stage},
                          {"result", s.outcome},
                          {"seconds", Rounded(s.seconds)},
                          {"tiles", s.tiles},
                          {"units", s.units},
                          {"enemiesBeaten", s.enemiesBeaten},
                          {"money", s.money},
                          {"lostTo", s.lostTo}});
    ordered_json levels = ordered_json::array();
    // A list of levels rather than an object keyed by number, so that readers get the level as a
    // number and in ascending order.
    for (const auto& [number, level] : PerLevel(r)) {
        ordered_json perStage = ordered_json::array();
        for (const auto& [stage, f] : level.stages)
            perStage.push_back({{"stage", stage},
                                {"played", f.played},
                                {"won", f.won},
                                {"meanSeconds", Rounded(f.seconds / f.played)}});
        levels.push_back({{"level", number},
                          {"attempts", level.attempts},
                          {"won", level.won},
                          {"stages", perStage}});
    }
    const SimOptions& o = r.options;
    // `seed` is the first seed alone; with several runs each stage carries its own. Unlike in
    // Text, `nextLevel` is written for several runs too, and is then the last run's.
    ordered_json doc = {{"bot", o.bot},
                        {"seed", o.seed},
                        {"runs", std::max(1, o.runs)},
                        {"ads", AdsModeName(o.ads)},
                        {"levels", o.levels},
                        {"firstLevel", o.firstLevel},
                        {"stages", stages},
                        {"summary",
                         {{"levelsPlayed", r.levelsPlayed},
                          {"levelsWon", r.levelsWon},
                          {"stagesWon", Count(r, "won")},
                          {"stagesLost", Count(r, "lost")},
                          {"stagesTimedOut", Count(r, "timeout") + Count(r, "abandoned")},
                          {"perLevel", levels},
                          {"bankedMoney", r.bankedMoney},
                          {"nextLevel", r.reachedLevel},
                          {"bonusPresses", r.bonusPresses},
                          {"adsWatched", r.adsWatched},
                          {"rewards", r.rewards},
                          {"gameSeconds", Rounded(r.gameSeconds)},
                          {"loggedErrors", r.logErrors}}}};
    // The key is absent from a run that went to its end, so its presence alone tells of an early
    // stop.
    if (!r.aborted.empty()) doc["aborted"] = r.aborted;
    return doc.dump(2) + '\n';
}

// A wall time of zero gives a rate of 0 instead of a division by zero. 7200 game seconds in 4 wall
// seconds read as 1800 per wall second, whatever the number of jobs. The line has no newline at
// its end, unlike the other reports.
std::string SimReport::Throughput(double gameSeconds, double wallSeconds, int jobs) {
    const double rate = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    return fmt::format(
        "throughput: {:.0f} game seconds in {:.2f} wall seconds on {} job{}: {:.0f} game seconds "
        "per wall second",
        gameSeconds, wallSeconds, jobs, jobs == 1 ? "" : "s", rate);
}

}  // namespace sim
