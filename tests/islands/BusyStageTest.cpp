#include <gtest/gtest.h>

#include <string>

#include "support/BusyStage.h"

namespace {

using testing_support::BusyStage;

// The benchmarks' busy stage, played as they play it: the player's group keeps its tiles on
// their grid through collecting, fights and wandering enemies, and a seed plays the same way
// every time (the benchmark's figures compare runs).
TEST(BusyStage, KeepsThePlayersGridAndPlaysAlikeForOneSeed) {
    auto play = [](uint32_t seed) {
        BusyStage stage(1, seed);
        for (int i = 0; i < 400; ++i) stage.Frame();
        EXPECT_LT(stage.PlayerGridError(), 1e-3f);
        return stage.Summary();
    };
    const std::string first = play(7);
    EXPECT_EQ(play(7), first);
    EXPECT_NE(play(8), first);
}

}  // namespace
