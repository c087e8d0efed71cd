#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LabelPlacement.h"

using frontend::LabelPlacement;
using frontend::PixelRect;

namespace {

constexpr int kPlayer = 0, kBoss = 1, kEnemy = 2;
constexpr float kOut = -1.0f;  // the block is left out
constexpr float kGap = LabelPlacement::kGap;

// A 100 x 20 block centred at (x, y).
LabelPlacement::Block At(float x, float y, int rank) {
    return {{{x - 50, y - 10}, {x + 50, y + 10}}, rank};
}

struct PlacementCase {
    const char* name;
    std::vector<LabelPlacement::Block> blocks;
    std::vector<float> lifts;  // how far up each block is drawn, or kOut
};

class LabelPlacementCases : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(LabelPlacementCases, PlacesByRankAndNearnessAndNeverOverlaps) {
    const PlacementCase& c = GetParam();
    const auto placed = LabelPlacement::Place(c.blocks);
    ASSERT_EQ(placed.size(), c.blocks.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        if (c.lifts[i] == kOut) {
            EXPECT_FALSE(placed[i].shown);
            continue;
        }
        ASSERT_TRUE(placed[i].shown);
        EXPECT_FLOAT_EQ(placed[i].rect.min.x, c.blocks[i].wanted.min.x);  // never sideways
        EXPECT_FLOAT_EQ(placed[i].rect.max.x, c.blocks[i].wanted.max.x);
        EXPECT_NEAR(c.blocks[i].wanted.min.y - placed[i].rect.min.y, c.lifts[i], 1e-3f);
        EXPECT_NEAR(placed[i].rect.Size().y, c.blocks[i].wanted.Size().y, 1e-3f);
        for (size_t j = 0; j < i; ++j) {
            if (!placed[j].shown) continue;
            const PixelRect& a = placed[i].rect;
            const PixelRect& b = placed[j].rect;
            EXPECT_FALSE(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y &&
                         b.min.y < a.max.y)
                << "over block " << j;
        }
    }
}

const float kOne = 20 + kGap;  // one block's height and the gap

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPlacementCases,
    ::testing::Values(
        PlacementCase{"FarApartStayPut",
                      {At(100, 100, kPlayer), At(300, 100, kEnemy), At(100, 300, kBoss)},
                      {0, 0, 0}},
        PlacementCase{"EdgesTouchingStayPut", {At(100, 100, kPlayer), At(100, 80, kEnemy)}, {0, 0}},
        // The player's labels keep their place whatever order the groups come in.
        PlacementCase{"AnEnemyOverThePlayerMovesUp",
                      {At(120, 105, kEnemy), At(100, 100, kPlayer)},
                      {20 + 5 + kGap, 0}},
        PlacementCase{
            "TheBossBeforeAnEnemy", {At(100, 100, kEnemy), At(110, 100, kBoss)}, {kOne, 0}},
        PlacementCase{"TheBossOverThePlayerMovesUpAndIsShown",
                      {At(100, 100, kBoss), At(100, 100, kPlayer), At(500, 500, kEnemy)},
                      {kOne, 0, 0}},
        // However tall the player's labels stand (a large group spreads them), the boss's
        // climb over them rather than go; an enemy's would go.
        PlacementCase{"TheBossClimbsOverATallBlockAnEnemyWouldNot",
                      {{{{50, 0}, {150, 200}}, kPlayer},
                       At(100, 190, kBoss),
                       At(300, 190, kEnemy),
                       At(300, 190, kEnemy)},
                      {0, 200 + kGap, 0, kOne}},
        PlacementCase{"AnEnemyUnderATallBlockIsLeftOut",
                      {{{{50, 0}, {150, 200}}, kPlayer}, At(100, 190, kEnemy)},
                      {0, kOut}},
        // Three enemies on one spot with the player: the nearest two stack up over it, the
        // third would have to climb more than three of its heights and is left out.
        PlacementCase{"AStackTooHighLeavesTheFarthestOut",
                      {At(100, 104, kEnemy), At(100, 101, kEnemy), At(100, 100, kPlayer),
                       At(100, 102, kEnemy)},
                      {kOut, 1 + kOne, 0, 2 + 2 * kOne}},
        // Lifted over the player, an enemy meets the boss's labels and climbs over them too.
        PlacementCase{"ALiftedBlockMeetingAnotherClimbsAgain",
                      {At(100, 100, kPlayer), At(130, 75, kBoss), At(80, 100, kEnemy)},
                      {0, 0, kOne + (88 - 65 + kGap)}},
        PlacementCase{"NothingToPlace", {}, {}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string{p.param.name}; });

}  // namespace
