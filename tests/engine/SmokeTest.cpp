/*
 * Checks that a new world has counted three frames after running three.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

TEST(World, RunsFrames) {
    testing_support::TestWorld t;
    t.RunFrames(3);
    EXPECT_EQ(t.world.FrameCount(), 3u);
}
