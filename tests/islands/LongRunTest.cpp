#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/CaseName.h"
#include "support/GameRun.h"
#include "support/LevelRun.h"

// Long seeded runs, the invariants checked after every frame (tests/support/RunInvariants.h):
// levels laid out here from the game's templates, crowded on purpose (LongRun), and the
// game scene as shipped, played through its level flow (LongGameRun).
//
// Each seed plays 12 seconds of game time by default, a few seconds of the test suite under
// the sanitizers. For longer runs set ISLANDS_LONG_RUN_SECONDS (game seconds per seed):
//   ISLANDS_LONG_RUN_SECONDS=600 ./build/asan/islands_tests --gtest_filter='Seeds/Long*'
// or one seed by its name: --gtest_filter='*/CrowdedStages'. Each fault is reported once,
// with the level, stage, frame and game time at which it first showed.

using testing_support::GameRun;
using testing_support::GameSceneWorld;
using testing_support::LevelRun;
using testing_support::LevelRunStyle;
using testing_support::SteeringStyle;
using testing_support::TestWorld;

namespace {

double RunSeconds() {
    const char* text = std::getenv("ISLANDS_LONG_RUN_SECONDS");
    if (!text) return 12.0;
    const double seconds = std::atof(text);
    return seconds > 0.0 ? seconds : 12.0;
}

struct LongRunCase {
    const char* name;
    uint32_t seed;
    LevelRunStyle style;
};

void PrintTo(const LongRunCase& c, std::ostream* out) {
    *out << c.name << " (seed " << c.seed << ")";
}

struct LongRun : ::testing::TestWithParam<LongRunCase> {};

TEST_P(LongRun, EveryFrameKeepsTheInvariants) {
    const LongRunCase& c = GetParam();
    TestWorld t{c.seed};
    LevelRun run{t, c.seed, c.style};
    const std::vector<std::string> faults = run.Play(RunSeconds());
    const LevelRun::Tally& n = run.Counts();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    // A run in which nothing happened would check little.
    EXPECT_GT(n.glides + n.battles, 0);
    RecordProperty("levels", n.levels);
    RecordProperty("stages", n.stages);
    RecordProperty("battles", n.battles);
    std::printf(
        "[ run      ] %s: %d frames, %d levels, %d stages, %d bosses beaten, "
        "%d battles, %d lost, largest group %zu tiles\n",
        c.name, n.frames, n.levels, n.stages, n.bosses, n.battles, n.losses, n.mostTiles);
}

// Seeds with their own style of play.
const LongRunCase kCases[] = {
    {"CalmCollector", 1, {20.0f, 1, 0.08f, {0.1, 0.05}}},
    {"CrowdedStages", 7, {24.0f, 3, 0.1f, {0.25, 0.15}}},
    {"OddInputs", 42, {22.0f, 2, 0.08f, {0.2, 0.5}}},
    {"Brawler", 2024, {20.0f, 2, 0.06f, {0.6, 0.1}}},
};

INSTANTIATE_TEST_SUITE_P(Seeds, LongRun, ::testing::ValuesIn(kCases), testing_support::CaseName{});

struct GameRunCase {
    const char* name;
    uint32_t seed;
    SteeringStyle style;
};

void PrintTo(const GameRunCase& c, std::ostream* out) {
    *out << c.name << " (seed " << c.seed << ")";
}

struct LongGameRun : ::testing::TestWithParam<GameRunCase> {};

TEST_P(LongGameRun, EveryFrameKeepsTheInvariants) {
    const GameRunCase& c = GetParam();
    GameSceneWorld g{c.seed};
    GameRun run{g, c.seed, c.style};
    const std::vector<std::string> faults = run.Play(RunSeconds());
    const GameRun::Tally& n = run.Counts();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_GT(n.stages, 0) << "the game never started";
    std::printf(
        "[ run      ] %s: %d frames, %d levels, %d stages, %d won, %d battles, "
        "%d lose calls, largest group %zu tiles\n",
        c.name, n.frames, n.levels, n.stages, n.wins, n.battles, n.losses, n.mostTiles);
}

const GameRunCase kGameCases[] = {
    {"ShippedLevelsCollector", 3, {0.15, 0.05}},
    {"ShippedLevelsOddInputs", 99, {0.3, 0.4}},
};

INSTANTIATE_TEST_SUITE_P(Seeds, LongGameRun, ::testing::ValuesIn(kGameCases),
                         testing_support::CaseName{});

}  // namespace
