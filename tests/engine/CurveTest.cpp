/*
 * Checks a keyed curve by building it from a key list, from the shape helpers and key by key, then
 * evaluating it at, between and beyond its keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Curve.h"
#include "support/TestWorld.h"

using engine::Curve;

TEST(Curve, PassesThroughKeysAndClampsAtTheEnds) {
    // Each key is time, value, incoming slope, outgoing slope. A time that is not a number reads
    // as the first key's value, here 1.
    const Curve c{{0.0f, 1.0f, 0.0f, 2.0f}, {1.0f, 3.0f, -1.0f, 0.5f}, {3.0f, -2.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), -2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-5.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(100.0f), -2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    // Halfway through the first segment, Hermite gives (v0 + v1) / 2 + dt * (out0 - in1) / 8.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.0f + (2.0f - (-1.0f)) / 8.0f);
}

TEST(Curve, HelpersGiveTheirShapes) {
    // The slope is (20 - 10) / (3 - 1) = 5 per unit of time, so 1.5 gives 10 + 0.5 * 5 = 12.5.
    const Curve line = Curve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 15.0f);

    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // starts slow
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // and ends slow
}

TEST(Curve, KeysStayOrderedAndBadKeysAreRefused) {
    testing_support::TestWorld t;
    Curve c;
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
    c.AddKey({2.0f, 5.0f});
    c.AddKey({0.0f, 1.0f});
    c.AddKey({2.0f, 7.0f});  // replaces the key at 2
    c.AddKey({std::numeric_limits<float>::infinity(), 9.0f});
    ASSERT_EQ(c.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 7.0f);
    EXPECT_TRUE(t.log.Contains("error: Curve"));
}
