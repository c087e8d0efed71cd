#include <gtest/gtest.h>

#include "sim/SimReport.h"
#include "sim/SimRunner.h"

namespace {

using sim::SimOptions;
using sim::SimReport;
using sim::SimResult;

SimResult Play(const SimOptions& options) {
    return sim::SimRunner{options}.Run();
}

// The shipped first level: a careful player wins it, one who never steers loses its first stage
// when the boss comes.
TEST(ShippedLevelRun, ACarefulPlayerWinsTheFirstLevelAndAnIdleOneLosesIt) {
    SimOptions options;
    options.seed = 2;  // about two careful players in three win the shipped first level
    options.bot = "careful";
    const SimResult careful = Play(options);
    ASSERT_TRUE(careful.aborted.empty()) << careful.aborted;
    EXPECT_EQ(careful.levelsWon, 1) << SimReport::Text(careful);
    EXPECT_EQ(careful.stages.size(), 5u);

    options.bot = "idle";
    const SimResult idle = Play(options);
    ASSERT_EQ(idle.stages.size(), 1u) << SimReport::Text(idle);
    EXPECT_EQ(idle.stages[0].outcome, "lost");
    EXPECT_EQ(idle.stages[0].lostTo, "boss");
    EXPECT_EQ(idle.levelsWon, 0);
}

}  // namespace
