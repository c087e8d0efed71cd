/*
 * Checks the static store of shot and fall effects, which keeps entries only while recording is on
 * and holds a bounded number of shots. The store is shared by the whole process, so each test
 * relies on a new TestWorld to start it empty and switched off.
 */
#include <gtest/gtest.h>

#include "engine/look/Effects.h"
#include "support/TestWorld.h"

namespace {

engine::ShotEffect ShotAt(double at) {
    return {engine::Vec3{0.0f}, engine::Vec3{1.0f}, at};
}

TEST(Effects, KeptOnlyWhileRecordingAndTheNewestWhenFull) {
    testing_support::TestWorld t;
    engine::Effects::Shot(ShotAt(1.0));
    engine::Effects::Fall({});
    EXPECT_TRUE(engine::Effects::Shots().empty());
    EXPECT_TRUE(engine::Effects::Falls().empty());

    engine::Effects::SetRecording(true);
    const size_t extra = 5;
    // Shots are stamped 0, 1, 2 and so on, five more than fit. Stamps 0 to 4 are pushed out, so
    // the front reads 5.
    for (size_t i = 0; i < engine::Effects::kShotCapacity + extra; ++i)
        engine::Effects::Shot(ShotAt(static_cast<double>(i)));
    const std::vector<engine::ShotEffect> shots = engine::Effects::Shots();
    ASSERT_EQ(shots.size(), engine::Effects::kShotCapacity);
    EXPECT_EQ(shots.front().at, static_cast<double>(extra)) << "the oldest went, oldest first";
    EXPECT_EQ(shots.back().at, static_cast<double>(engine::Effects::kShotCapacity + extra - 1));

    engine::FallEffect fall;
    fall.at = 2.5;
    engine::Effects::Fall(fall);
    ASSERT_EQ(engine::Effects::Falls().size(), 1u);
    EXPECT_EQ(engine::Effects::Falls()[0].at, 2.5);
}

TEST(Effects, AResetForgetsThemAndStopsRecording) {
    {
        // The inner scope ends this world before the next one is made, so nothing may carry over
        // between them.
        testing_support::TestWorld t;
        engine::Effects::SetRecording(true);
        engine::Effects::Shot(ShotAt(1.0));
    }
    testing_support::TestWorld fresh;
    EXPECT_FALSE(engine::Effects::Recording());
    EXPECT_TRUE(engine::Effects::Shots().empty());
}

}  // namespace
