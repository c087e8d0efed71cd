/*
 * Pins down weighted drawing from a Bag. Reorder turns the weights into running totals, and
 * GetRandom scales a random number by the stored sum and takes the first entry whose running total
 * reaches it. The tests build a bag, script the random number, then check the item drawn and the
 * error line logged when no entry is reached. Weights edited after Reorder play no part until it
 * runs again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/TestWorld.h"
#include "world/Bag.h"

using testing_support::TestWorld;
using Varn::Utility::Bag;

namespace {

// Items are the entries' names; none is nullptr.
Bag<const char*> MakeBag(std::vector<std::pair<const char*, float>> weights, bool reorder) {
    Bag<const char*> bag;
    for (auto [item, weight] : weights) bag.list.push_back({0.0f, 0.0f, weight, item});
    // Without this call the stored totals stay 0, so a draw of 0.9 scales to 0 and the first entry
    // already reaches it.
    if (reorder) bag.Reorder();
    return bag;
}

TEST(Bag, ReorderKeepsTheOrderAndStoresRunningTotals) {
    Bag<const char*> bag = MakeBag({{"a", 1}, {"b", 3}}, true);
    EXPECT_STREQ(bag.list[0].Item, "a");
    EXPECT_FLOAT_EQ(bag.list[0].AccumulatedWeight, 1.0f);
    EXPECT_FLOAT_EQ(bag.list[1].AccumulatedWeight, 4.0f);
    // BagWeight is the sum of the whole bag, 1 + 3 = 4, repeated on each entry, unlike the running
    // total beside it.
    EXPECT_FLOAT_EQ(bag.list[0].BagWeight, 4.0f);
    EXPECT_FLOAT_EQ(bag.list[1].BagWeight, 4.0f);
    EXPECT_FLOAT_EQ(bag.accumulatedWeight, 4.0f);
}

struct DrawCase {
    std::string name;
    std::vector<std::pair<const char*, float>> weights;
    bool reorder;
    float draw;
    const char* expected;                  // nullptr: none, with the error line
    std::vector<float> staleWeights = {};  // weights changed after the last Reorder
};

class BagDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(BagDraw, DrawsByTheStoredTotals) {
    const DrawCase& c = GetParam();
    TestWorld t;
    Bag<const char*> bag = MakeBag(c.weights, c.reorder);
    // Written after MakeBag has run Reorder, so only Weight changes and the stored totals stay as
    // they were.
    for (size_t i = 0; i < c.staleWeights.size(); ++i) bag.list[i].Weight = c.staleWeights[i];
    t.Random().Script({c.draw});
    const char* got = bag.GetRandom();
    if (c.expected) {
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, c.expected);
        EXPECT_EQ(t.log.Count("error: Error"), 0u);
    } else {
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(t.log.Count("error: Error"), 1u);
    }
}

// Reaching a total exactly counts: with weights 1 and 3, a draw of 0.25 gives 0.25 * 4 = 1 and
// takes "a", while 0.2501 goes just past it to "b". A zero weight repeats the total before it, so
// the earlier entry wins; placed first, its total is 0 and only a draw of 0 picks it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BagDraw,
    ::testing::Values(
        DrawCase{"EmptyGivesNone", {}, true, 0.5f, nullptr},
        DrawCase{"NeverReorderedGivesTheFirst", {{"a", 1}, {"b", 3}}, false, 0.9f, "a"},
        DrawCase{"QuarterIsTheFirst", {{"a", 1}, {"b", 3}}, true, 0.25f, "a"},
        DrawCase{"JustAboveAQuarterIsTheSecond", {{"a", 1}, {"b", 3}}, true, 0.2501f, "b"},
        DrawCase{"ZeroWeightIsSkipped", {{"a", 1}, {"zero", 0}, {"b", 1}}, true, 0.6f, "b"},
        DrawCase{"ZeroWeightFirstOnlyOnADrawOfZero", {{"zero", 0}, {"a", 1}}, true, 0.0f, "zero"},
        DrawCase{"ZeroWeightFirstNotOnAnyOtherDraw", {{"zero", 0}, {"a", 1}}, true, 0.001f, "a"},
        DrawCase{"DrawOfOneIsTheFirstReachingTheTotal",
                 {{"a", 1}, {"b", 1}, {"zero", 0}},
                 true,
                 1.0f,
                 "b"},
        DrawCase{"ChangedWeightsAreNotSeen", {{"a", 1}, {"b", 3}}, true, 0.2f, "a", {3, 1}}),
    testing_support::CaseName{});

TEST(Bag, AStoredTotalAboveTheLastRunningTotalCanDrawNone) {
    TestWorld t;
    Bag<const char*> bag = MakeBag({{"a", 1}, {"b", 1}}, true);
    bag.accumulatedWeight = 4.0f;  // edited by hand, not by Reorder
    // The running totals are 1 and 2. A draw of 0.75 scales to 3, beyond both, and gives none; 0.5
    // scales to 2 and lands on "b".
    t.Random().Script({0.75f, 0.5f});
    EXPECT_EQ(bag.GetRandom(), nullptr);
    EXPECT_TRUE(t.log.Contains("error: Error 3/4"));
    EXPECT_STREQ(bag.GetRandom(), "b");
}

TEST(Bag, AnEmptyBagNamesZeroForBothNumbers) {
    TestWorld t;
    Bag<const char*> bag;
    EXPECT_EQ(bag.GetRandom(), nullptr);
    EXPECT_TRUE(t.log.Contains("error: Error 0/0"));
}

}  // namespace
