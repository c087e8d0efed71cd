/*
 * Steps a small simulated world to check how map tiles attach to each other and how groups gather
 * loose ones. A claim shows at both ends: isMoving on the free tile gliding in, isConnectig on the
 * tile that pulls it. Tests set up a claim with one fixed step, disturb it by breaking up the
 * group, destroying a tile or contesting the cell, then run enough steps for the glide to end.
 * Tests that break a group up script the random source first, because that draw decides whether
 * the claimer stays afloat or sinks.
 */
#include <gtest/gtest.h>

#include "islands/FreeInputIslandSystem.h"
#include "islands/IslandSystem.h"
#include "islands/PlayerIslands.h"
#include "support/IslandScene.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::IslandSystem;
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::PlayerIslands;
using Varn::Utility::FreeInputIslandSystem;

namespace {

struct GenericIslandTest : testing_support::IslandSceneTest {};

TEST_F(GenericIslandTest, ClosestOpenSideWinsAndTiesGoToTheEarlierSide) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.0f});
    // Sides are +x, -x, +z, -z. (3, 0, 3) is as near to +x as to +z.
    EXPECT_EQ(tile.GetClosestSide(Vec3{3, 0, 3}), &tile.SideTiles[0]);
    // Only the direction matters here: (0, 0, -5) lies far past the side, yet it still picks -z,
    // the fourth entry.
    EXPECT_EQ(tile.GetClosestSide(Vec3{0, 0, -5}), &tile.SideTiles[3]);
    // Linking the tile to itself is enough to fill a side, since the search asks only whether a
    // side is taken. With none open the result is null, which callers have to handle.
    for (auto& side : tile.SideTiles) side.connectedIsland = &tile;
    EXPECT_EQ(tile.GetClosestSide(Vec3{3, 0, 0}), nullptr);
}

TEST_F(GenericIslandTest, ConnectIslandNoneShowsTheBoardButLeavesEffectsHiddenAndVolumeOff) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.0f});
    GenericIsland& other = scene.FreeTile(Vec3{2, 0, 0});
    auto& side = tile.SideTiles[0];
    engine::SceneObject& effect = t.Create("effect");
    side.Effects.emplace_back(&effect);
    auto& volume = t.Create("side volume").AddBehaviour<engine::Collider>();
    side.SideCollider = &volume;

    // Connecting first hides the board, so the null call below has something to bring back.
    side.ConnectIsland(&other);
    EXPECT_FALSE(side.board->ActiveSelf());
    // A null neighbour reopens the side. Only the board returns; the effect and the side volume
    // have to stay off.
    side.ConnectIsland(nullptr);
    EXPECT_TRUE(side.board->ActiveSelf());
    EXPECT_FALSE(effect.ActiveSelf());
    EXPECT_FALSE(volume.enabled);
}

TEST_F(GenericIslandTest, FreeTilesArePulledBackIntoTheAsymmetricArea) {
    GenericIsland& atEdge = scene.FreeTile(Vec3{18, 0, 0});
    // The area size S is 20, so the limit on +x is 20 - 2 = 18. The first tile sits exactly on it
    // and must not move, while this one is 0.1 past it and is brought back to 18 within a single
    // step.
    GenericIsland& beyond = scene.FreeTile(Vec3{18.1f, 0, 0});
    t.RunFixedSteps(1);
    EXPECT_FLOAT_EQ(atEdge.IslandPosition().x, 18.0f) << "x = S - 2 is inside";
    EXPECT_NEAR(beyond.IslandPosition().x, 18.0f, 1e-5f);
    t.RunFixedSteps(3);
    EXPECT_NEAR(beyond.IslandPosition().x, 18.0f, 1e-5f) << "back inside: no further pull";
}

TEST_F(GenericIslandTest, TheAreaSizeFollowsAnnouncementsWhileTheTileLives) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.0f});
    // The reference lets the test see that the tile is really gone after Destroy, without reading
    // freed memory.
    engine::Ref<GenericIsland> ref{tile};
    t.RunFrames(1);
    EXPECT_FLOAT_EQ(tile.gameAreaSize, 20.0f);
    scene.AnnounceAreaSize(30);
    EXPECT_FLOAT_EQ(tile.gameAreaSize, 30.0f);
    engine::Destroy(tile.GetObject());
    t.RunFrames(1);  // released: the announcement must not touch it (asan)
    // A listener left registered by the dead tile would be called here and would write to its
    // gameAreaSize.
    scene.AnnounceAreaSize(40);
    EXPECT_FALSE(ref);
}

// One pairing of a possible claimer with a tile beside it. groupKind picks what the claimer
// belongs to, freeTag overwrites the neighbour's tag, and claims is the result expected at both
// ends.
struct ClaimCase {
    std::string name;
    std::string groupKind;  // "enemy", "debris", "free"
    std::string freeTag;
    bool claims;
};

TEST_F(GenericIslandTest, OnlySteeredGroupsCollectFreeTiles) {
    const ClaimCase cases[] = {
        {"enemy collects", "enemy", "NeutralIsland", true},
        {"debris does not", "debris", "NeutralIsland", false},
        {"free tiles do not", "free", "NeutralIsland", false},
        {"another enemy's tile is no free tile", "enemy", "EnemyIsland", false},
    };
    // Tiles of earlier cases stay in the world, so each case gets its own place: x is raised
    // before use, giving -30, -20, -10 and 0.
    float x = -40;
    for (const ClaimCase& c : cases) {
        x += 10;
        GenericIsland* claimer = nullptr;
        if (c.groupKind == "enemy")
            claimer = scene.MakeGroup<FreeInputIslandSystem>(Vec3{x, 0, 0}).Islands[0].Get();
        if (c.groupKind == "debris")
            claimer = scene.MakeGroup<IslandSystem>(Vec3{x, 0, 0}).Islands[0].Get();
        if (c.groupKind == "free") claimer = &scene.FreeTile(Vec3{x, 0, 0});
        // An offset of (1.5, 0, 1) puts the tile within reach of the claimer but off its cell
        // grid, so a claim has to start a glide.
        GenericIsland& free = scene.FreeTile(Vec3{x + 1.5f, 0, 1});
        free.GetObject().SetTag(c.freeTag);
        t.RunFixedSteps(1);
        // Both ends are checked because a claim noted on one side only would leave a tile stuck,
        // either moving without a claimer or connecting to nothing.
        EXPECT_EQ(free.isMoving(), c.claims) << c.name;
        EXPECT_EQ(claimer->isConnectig(), c.claims) << c.name;
    }
}

TEST_F(GenericIslandTest, WhenSeveralTilesTouchAFreeTileTheFirstClaimsIt) {
    auto& a = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0, 0, 0});
    auto& b = scene.MakeGroup<FreeInputIslandSystem>(Vec3{4, 0, 0});
    // (2, 0, 1) is equally far from the tiles at x = 0 and x = 4, so distance cannot settle the
    // claim. The group made first wins.
    GenericIsland& free = scene.FreeTile(Vec3{2, 0, 1});
    t.RunFixedSteps(1);
    EXPECT_TRUE(a.Islands[0]->isConnectig());
    EXPECT_FALSE(b.Islands[0]->isConnectig());
    // Ten steps are enough for the glide to end. Group membership changes on arrival, not when the
    // claim is made.
    t.RunFixedSteps(10);
    EXPECT_EQ(free.islandSystem.Get(), &a);
    EXPECT_EQ(a.Islands.size(), 2u);
    EXPECT_EQ(b.Islands.size(), 1u);
}

TEST_F(GenericIslandTest, ATileFullOnEverySideClaimsNothing) {
    auto& g = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    GenericIsland& tile = *g.Islands[0];
    // Filling all sides with the tile itself leaves no cell to glide to, so the free tile right
    // beside it must be left alone and closestSide must stay null.
    for (auto& side : tile.SideTiles) side.connectedIsland = &tile;
    GenericIsland& free = scene.FreeTile(Vec3{2, 0, 0});
    t.RunFixedSteps(2);
    EXPECT_EQ(free.GetObject().Tag(), "NeutralIsland");
    EXPECT_EQ(tile.closestSide, nullptr);
    EXPECT_FALSE(tile.isConnectig());
}

TEST_F(GenericIslandTest, ATileArrivingAfterItsGroupBrokeUpStaysFree) {
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    GenericIsland& claimer = *enemy.Islands[0];
    GenericIsland& free = scene.FreeTile(Vec3{1.5f, 0, 1});
    t.RunFixedSteps(1);
    ASSERT_TRUE(free.isMoving());
    // The draw is scripted before DisableIsland uses it. 0.1 leaves the tile floating as a free
    // one; the sinking test further down uses 0.9.
    t.Random().Script({0.1f});  // the claiming tile is left on the water
    // The group's only tile is at the origin, so disabling it breaks up the whole group while the
    // claimed tile is still in flight.
    enemy.DisableIsland(Vec3{0.0f});
    t.RunFixedSteps(12);
    EXPECT_FALSE(free.isMoving());
    EXPECT_EQ(free.GetObject().Tag(), "NeutralIsland");
    EXPECT_FALSE(free.islandSystem);
    // A parent left over from the glide would tie the free tile to the transform of a group that
    // no longer holds it.
    EXPECT_EQ(free.GetTransform().Parent(), nullptr);
    EXPECT_FALSE(claimer.isConnectig()) << "the claimer can be collected and collect again";
    EXPECT_EQ(claimer.closestSide, nullptr);
}

// The player touches a unitless enemy whose tile is pulling in a free tile: the enemy breaks
// up, the player takes the freed claimer before the free tile arrives. The free tile must not
// join the player under the enemy's tag (the player would then fight itself).
TEST_F(GenericIslandTest, ATileClaimedForABrokenGroupDoesNotJoinTheGroupThatTookItsClaimer) {
    auto& player = scene.MakeGroup<PlayerIslands>(Vec3{0.0f}, "FriendIsland", 0);
    // The enemy starts ten units away so that settling is over before anything can touch the
    // player.
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{10, 0, 0});
    GenericIsland& claimer = *enemy.Islands[0];
    scene.Settle();
    enemy.GetTransform().SetPosition(Vec3{2.5f, 0, 0});  // not yet touching the player
    GenericIsland& free = scene.FreeTile(Vec3{4, 0, 1});
    t.RunFixedSteps(1);
    ASSERT_TRUE(claimer.isConnectig());
    ASSERT_TRUE(free.isMoving());

    // At 2.1 the enemy's tile touches the player's; at 2.5 it did not. Moving it only now makes
    // sure the claim on the free tile came first.
    enemy.GetTransform().SetPosition(Vec3{2.1f, 0, 0});
    t.Random().Script({0.1f});  // the claimer is left on the water
    t.RunFixedSteps(1);
    ASSERT_EQ(claimer.GetObject().Tag(), "NeutralIsland") << "the enemy broke up";
    // The order is what matters: the claimer already belongs to the player while the free tile is
    // still gliding towards it under the old claim.
    t.RunFixedSteps(1);
    ASSERT_EQ(claimer.islandSystem.Get(), &player) << "the player took the claimer at once";
    ASSERT_TRUE(free.isMoving());

    // Thirty steps leave time for the first glide to end, for the claimer to claim the tile again
    // and for the second glide.
    t.RunFixedSteps(30);
    EXPECT_FALSE(player.Defeated());
    EXPECT_EQ(t.log.Count("CallLoseState"), 0u);
    for (auto& tile : player.Islands) EXPECT_EQ(tile->GetObject().Tag(), "FriendIsland");
    // It arrived free, next to the claimer, which then collects it for the player.
    EXPECT_EQ(free.islandSystem.Get(), &player);
}

TEST_F(GenericIslandTest, ATileFlyingToAClaimerThatSinksEndsFreeWhereItStopped) {
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    GenericIsland& free = scene.FreeTile(Vec3{1.5f, 0, 1});
    // A known starting scale lets the last check show that an interrupted flight leaves the tile
    // at its full size.
    free.GetTransform().SetLocalScale(Vec3{1.0f});
    t.RunFixedSteps(2);
    ASSERT_TRUE(free.isMoving());
    // Taken before the break-up: from here on the tile must not move, neither on to the vanished
    // cell nor back to its start.
    const Vec3 stopped = free.IslandPosition();
    t.Random().Script({0.9f});  // the claiming tile sinks
    enemy.DisableIsland(Vec3{0.0f});
    t.RunFixedSteps(3);
    EXPECT_FALSE(free.isMoving());
    EXPECT_EQ(free.GetObject().Tag(), "NeutralIsland");
    EXPECT_NEAR(glm::length(free.IslandPosition() - stopped), 0.0f, 1e-4f);
    EXPECT_EQ(free.Scale(), Vec3{1.0f});
}

TEST_F(GenericIslandTest, AClaimerWhoseClaimedTileVanishesCanCollectAgain) {
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    GenericIsland& claimer = *enemy.Islands[0];
    GenericIsland& free = scene.FreeTile(Vec3{1.5f, 0, 1});
    t.RunFixedSteps(1);
    ASSERT_TRUE(claimer.isConnectig());
    engine::Destroy(free.GetObject());
    // One step is enough for the claimer to notice that its tile is gone. If it went on waiting,
    // it could never claim another.
    t.RunFixedSteps(1);
    EXPECT_FALSE(claimer.isConnectig());
    GenericIsland& next = scene.FreeTile(Vec3{0, 0, 2.1f});
    t.RunFixedSteps(12);
    EXPECT_EQ(next.islandSystem.Get(), &enemy);
}

// Whether every side of `tile` holds exactly the tile on the cell it faces, if any, and shows
// its board exactly while open.
void ExpectSidesFaceTheirNeighbours(const GenericIsland& tile, const std::string& where) {
    for (const auto& side : tile.SideTiles) {
        EXPECT_EQ(side.board->ActiveSelf(), side.isEmpty()) << where;
        if (side.isEmpty()) continue;
        // Cells are two units apart. For a tile at (-2, 0, 2) the +x side faces (0, 0, 2).
        const Vec3 cell = tile.IslandPosition() + side.Side * 2.0f;
        EXPECT_LT(glm::length(side.connectedIsland->IslandPosition() - cell), 1e-3f) << where;
    }
}

// The glide's target lies beyond the area's edge; the tile must not be pulled back on its way.
TEST_F(GenericIslandTest, AClaimedTileBoundForACellOutsideTheAreaArrives) {
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    GenericIsland& claimer = *enemy.Islands[0];
    scene.Settle();
    // The +x cell now lies at x = 19, past the limit of 18. The free tile at 18.1 is outside as
    // well, so without the claim it would be pulled back.
    enemy.GetTransform().SetPosition(Vec3{17, 0, 0});
    GenericIsland& free = scene.FreeTile(Vec3{18.1f, 0, 0.2f});
    t.RunFixedSteps(1);
    ASSERT_TRUE(free.isMoving());
    t.RunFixedSteps(40);
    EXPECT_FALSE(free.isMoving());
    EXPECT_FALSE(claimer.isConnectig());
    EXPECT_EQ(free.islandSystem.Get(), &enemy);
    // The position is local to the group, where the cell on the +x side of the first tile is (2,
    // 0, 0).
    EXPECT_LT(glm::length(free.GetTransform().LocalPosition() - Vec3{2, 0, 0}), 1e-4f);
}

// Tiles at (0, 0, 0) and (-2, 0, 2) both claim into the empty cell (-2, 0, 0) in one step.
TEST_F(GenericIslandTest, OfTwoTilesClaimedIntoOneCellTheLaterEndsFreeAndIsCollectedAgain) {
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    GenericIsland& origin = *enemy.Islands[0];
    // This tile is diagonal to the first, so the empty cell (-2, 0, 0) is the -x side of one and
    // the -z side of the other.
    GenericIsland& corner = scene.FreeTile(Vec3{-2, 0, 2});
    corner.GetObject().SetTag("EnemyIsland");
    enemy.AddIslandTile(&corner);
    scene.Settle();
    // Seen from the origin tile this is (-1.1, 0, -0.9), nearest to -x. The next one, seen from
    // the corner tile, is (-0.8, 0, -1.0), nearest to -z. Both sides lead to the same cell.
    GenericIsland& a = scene.FreeTile(Vec3{-1.1f, 0, -0.9f});
    GenericIsland& b = scene.FreeTile(Vec3{-2.8f, 0, 1.0f});
    t.RunFixedSteps(1);
    ASSERT_TRUE(origin.isConnectig());
    ASSERT_TRUE(corner.isConnectig());
    // The number of steps is left open, and the limit on simulated time keeps a glide that never
    // ends from hanging the test.
    while (a.isMoving() || b.isMoving()) {
        t.RunFixedSteps(1);
        ASSERT_LT(t.world.Seconds(), 3.0);
    }

    ASSERT_NE(a.islandSystem.Get() == &enemy, b.islandSystem.Get() == &enemy)
        << "exactly one joins the cell";
    // The tile that lost the cell has no group, so islandSystem alone tells the two apart.
    GenericIsland& joined = a.islandSystem ? a : b;
    GenericIsland& later = a.islandSystem ? b : a;
    EXPECT_LT(glm::length(joined.IslandPosition() - Vec3{-2, 0, 0}), 1e-4f);
    // The loser also finished its glide, so for now both tiles lie on the same spot.
    EXPECT_LT(glm::length(later.IslandPosition() - Vec3{-2, 0, 0}), 1e-4f) << "where it stopped";
    EXPECT_EQ(later.GetObject().Tag(), "NeutralIsland");
    EXPECT_EQ(later.Materials[0]->material, LevelManager::GetDefaultSkin());
    EXPECT_EQ(later.Scale(), Vec3{1.0f});
    EXPECT_EQ(later.GetTransform().Parent(), nullptr);
    EXPECT_FALSE(origin.isConnectig());
    EXPECT_FALSE(corner.isConnectig());
    EXPECT_EQ(enemy.Islands.size(), 3u);

    // Lying within reach of the group, the loser is claimed anew, this time for a cell that is
    // still open.
    t.RunFixedSteps(20);
    ASSERT_EQ(later.islandSystem.Get(), &enemy) << "collected again, into an open cell";
    ASSERT_EQ(enemy.Islands.size(), 4u);
    // Compares each pair once. Neighbouring cells are 2 apart, so a distance near 0 would mean two
    // tiles share a cell.
    for (size_t i = 0; i < enemy.Islands.size(); ++i) {
        ExpectSidesFaceTheirNeighbours(*enemy.Islands[i], "tile " + std::to_string(i));
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(glm::length(enemy.Islands[i]->IslandPosition() -
                                  enemy.Islands[j]->IslandPosition()),
                      1.0f);
    }
}

}  // namespace
