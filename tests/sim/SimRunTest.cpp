#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/base/TextFile.h"
#include "sim/SimReport.h"
#include "sim/SimRunner.h"
#include "support/TempDir.h"

namespace {

using sim::AdsMode;
using sim::SimOptions;
using sim::SimReport;
using sim::SimResult;
using sim::SimRunner;

SimResult Play(const SimOptions& options) {
    return SimRunner{options}.Run();
}

// The game's assets with every stage made small and quick, so that whole levels play in a
// moment: a small area, a few pickups, one enemy and the boss after 10 seconds.
class QuickLevels {
  public:
    static constexpr std::pair<const char*, int> kQuick[] = {
        {"GameArea", 10},   {"DebrisCount", 6}, {"DebrisSize", 1},     {"DrowersCount", 12},
        {"EnemesCount", 1}, {"EnemySize", 1},   {"EnemyInfluence", 1}, {"Chests", 1},
        {"Mines", 1},       {"BossSize", 1},    {"BossInfluence", 0},  {"TimeBeforeBoss", 10}};

    QuickLevels() {
        std::filesystem::copy(engine::TextFile::Root(), dir_.Path(),
                              std::filesystem::copy_options::recursive);
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "levels/level" + std::to_string(i) + ".json";
            nlohmann::json level =
                nlohmann::json::parse(testing_support::TempDir::Read(dir_ / name));
            for (const char* stage : {"Stage1", "Stage2", "Stage3", "Stage4", "Stage5"})
                for (const auto& [field, value] : kQuick) level[stage][field] = value;
            dir_.Write(name, level.dump(1));
        }
    }
    std::string Path() const { return dir_.Path().string(); }

  private:
    testing_support::TempDir dir_;
};

// One level from a fresh install, through the start-up scene, the start screen, every stage's
// result screen and back to the start screen.
TEST(SimRun, ALevelPlaysThroughTheResultScreensAndASeedRepeatsItsGameExactly) {
    const QuickLevels quick;
    SimOptions options;
    options.assets = quick.Path();
    options.seed = 2;
    const SimResult first = Play(options);
    ASSERT_TRUE(first.aborted.empty()) << first.aborted;
    EXPECT_EQ(first.levelsPlayed, 1);
    ASSERT_FALSE(first.stages.empty());
    for (const sim::StageResult& s : first.stages) {
        SCOPED_TRACE(s.stage);
        EXPECT_EQ(s.level, 1);
        EXPECT_TRUE(s.outcome == "won" || s.outcome == "lost") << s.outcome;
        EXPECT_GT(s.seconds, 0.0);
        EXPECT_GT(s.tiles, 0);
    }
    // The level's last result ends it: a loss, or the fifth stage won.
    const sim::StageResult& last = first.stages.back();
    EXPECT_TRUE(last.outcome == "lost" || last.stage == 5);
    EXPECT_EQ(first.levelsWon == 1, last.outcome == "won");
    EXPECT_EQ(first.reachedLevel, first.levelsWon + 1);
    // The start bonus and one bonus per won stage, each ad watched to its reward.
    int won = 0;
    for (const sim::StageResult& s : first.stages) won += s.outcome == "won";
    EXPECT_GT(won, 0) << "no won stage: the bonus between stages went untried";
    EXPECT_EQ(first.bonusPresses, 1 + won);
    EXPECT_EQ(first.adsWatched, first.bonusPresses);
    EXPECT_EQ(first.rewards, first.bonusPresses);
    EXPECT_EQ(first.logErrors, 0);

    const SimResult again = Play(options);
    EXPECT_EQ(SimReport::Text(again), SimReport::Text(first));
    EXPECT_EQ(SimReport::Json(again), SimReport::Json(first));
    options.seed = 1;
    EXPECT_NE(SimReport::Text(Play(options)), SimReport::Text(first)) << "the seed plays no part";
}

struct AdsCase {
    AdsMode mode;
    int watched;  // ads that closed without failing
    int rewards;
};

class SimAds : public ::testing::TestWithParam<AdsCase> {};

// The first stage is given up early, so each run is one start: the bonus start whatever the ad
// does, and plain play when it does not start the level.
TEST_P(SimAds, TheBonusStartGoesAsTheViewerDoesAndTheLevelStartsEitherWay) {
    SimOptions options;
    options.ads = GetParam().mode;
    options.stageLimit = 5.0;
    const SimResult r = Play(options);
    ASSERT_TRUE(r.aborted.empty()) << r.aborted;
    ASSERT_EQ(r.stages.size(), 1u);
    EXPECT_EQ(r.stages[0].outcome, "timeout");
    EXPECT_EQ(r.levelsPlayed, 1);
    EXPECT_EQ(r.levelsWon, 0);
    EXPECT_EQ(r.bonusPresses, 1);
    EXPECT_EQ(r.adsWatched, GetParam().watched);
    EXPECT_EQ(r.rewards, GetParam().rewards);
    EXPECT_EQ(r.logErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SimAds,
    ::testing::Values(AdsCase{AdsMode::Watch, 1, 1}, AdsCase{AdsMode::Cancel, 1, 0},
                      AdsCase{AdsMode::Click, 1, 1}, AdsCase{AdsMode::Fail, 0, 0},
                      AdsCase{AdsMode::Offline, 0, 0}),
    [](const auto& tc) { return std::string{sim::AdsModeName(tc.param.mode)}; });

// Several runs are played as separate fresh players, one seed after the other, and summed up.
TEST(SimRun, RunsWithConsecutiveSeedsAddUpToTheRunsPlayedOneByOne) {
    SimOptions options;
    options.seed = 5;
    options.stageLimit = 30.0;
    options.runs = 2;
    const SimResult both = SimRunner{options}.RunAll();
    options.runs = 1;
    const SimResult first = Play(options);
    options.seed = 6;
    const SimResult second = Play(options);

    ASSERT_EQ(both.stages.size(), first.stages.size() + second.stages.size());
    for (size_t i = 0; i < both.stages.size(); ++i) {
        const bool inFirst = i < first.stages.size();
        const sim::StageResult& alone =
            inFirst ? first.stages[i] : second.stages[i - first.stages.size()];
        EXPECT_EQ(both.stages[i].seed, inFirst ? 5u : 6u);
        EXPECT_EQ(both.stages[i].outcome, alone.outcome);
        EXPECT_EQ(both.stages[i].seconds, alone.seconds);
        EXPECT_EQ(both.stages[i].units, alone.units);
    }
    EXPECT_EQ(both.levelsPlayed, 2);
    EXPECT_EQ(both.bonusPresses, first.bonusPresses + second.bonusPresses);
    EXPECT_NE(SimReport::Text(both).find("seeds 5 to 6"), std::string::npos);
}

// Worker processes play the same games as one process does, and the report puts them back in
// seed order whatever the number of jobs, also when there are more jobs than runs.
TEST(SimRun, RunsOnSeveralJobsReportTheSameAsOnOne) {
    const QuickLevels quick;
    SimOptions options;
    options.assets = quick.Path();
    options.seed = 3;
    options.runs = 5;
    options.jobs = 1;
    const SimResult one = SimRunner{options}.RunAll();
    ASSERT_TRUE(one.aborted.empty()) << one.aborted;
    for (int jobs : {2, 8}) {
        SCOPED_TRACE(jobs);
        options.jobs = jobs;
        const SimResult many = SimRunner{options}.RunAll();
        EXPECT_EQ(SimReport::Json(many), SimReport::Json(one));
        EXPECT_EQ(SimReport::Text(many), SimReport::Text(one));
        EXPECT_EQ(many.gameSeconds, one.gameSeconds);
    }
}

// A run that stops early ends the report there on any number of jobs.
TEST(SimRun, AStoppedRunEndsTheReportOnSeveralJobsToo) {
    SimOptions options;
    options.bot = "nobody";
    options.runs = 4;
    options.jobs = 3;
    const SimResult r = SimRunner{options}.RunAll();
    EXPECT_EQ(r.aborted, "seed 1: no bot called nobody");
    EXPECT_EQ(r.stages.size(), 0u);
}

TEST(SimRun, AnUnknownBotPlaysNothing) {
    SimOptions options;
    options.bot = "nobody";
    const SimResult r = Play(options);
    EXPECT_EQ(r.aborted, "no bot called nobody");
    EXPECT_TRUE(r.stages.empty());
}

}  // namespace
