#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

// A wait on game time gives up when game time stands still, instead of hanging the test.
TEST(HarnessTest, RunUntilGivesUpWhileGameTimeStandsStill) {
    testing_support::TestWorld t;
    t.world.SetTimeScale(0.0f);
    const uint64_t before = t.world.FrameCount();
    EXPECT_FALSE(t.RunUntil([] { return false; }, 2.0));
    EXPECT_EQ(t.world.FrameCount() - before, static_cast<uint64_t>(t.FramesFor(2.0)));

    t.world.SetTimeScale(1.0f);
    int frames = 0;
    EXPECT_TRUE(t.RunUntil([&frames] { return ++frames > 100; }, 2.0)) << "within 120 frames";
    const double start = t.world.Seconds();
    EXPECT_FALSE(t.RunUntil([] { return false; }, 1.0));
    EXPECT_NEAR(t.world.Seconds() - start, 1.0, 0.02) << "game time bounds a running wait";
}

}  // namespace
