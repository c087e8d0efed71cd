/*
 * Checks where a group puts a tile that joins it. Free slots are kept as offsets from the group in
 * OuterSides; a placement takes the nearest one, and when none are left the next larger ring is
 * generated. The tests call the ring generation directly, then place tiles by hand and compare
 * positions, tags and counts.
 */
#include <gtest/gtest.h>

#include "engine/look/Gizmos.h"
#include "islands/IslandSystem.h"
#include "support/IslandScene.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::IslandSystem;

namespace {

// Exposes the ring generation to the tests.
class RingGroup : public IslandSystem {
  public:
    using IslandSystem::CreateOffsetZone;
};

struct PlacementTest : testing_support::IslandSceneTest {};

TEST_F(PlacementTest, RingsAreDiamondsOfTwoUnitSteps) {
    RingGroup& g = scene.MakeGroup<RingGroup>(Vec3{0.0f});
    // A ring of size n holds the even offsets with |x| + |z| = n - 1, ordered by x and then by z:
    // size 3 gives the four at distance 2, size 5 the eight at distance 4. Size 0 gives none.
    const struct {
        int size;
        std::vector<Vec3> offsets;
    } cases[] = {
        {0, {}},
        {1, {{0, 0, 0}}},
        {3, {{-2, 0, 0}, {0, 0, -2}, {0, 0, 2}, {2, 0, 0}}},
        {5,
         {{-4, 0, 0},
          {-2, 0, -2},
          {-2, 0, 2},
          {0, 0, -4},
          {0, 0, 4},
          {2, 0, -2},
          {2, 0, 2},
          {4, 0, 0}}},
    };
    for (const auto& c : cases) {
        g.OuterSides.clear();
        g.CreateOffsetZone(c.size);
        EXPECT_EQ(g.OuterSides, c.offsets) << c.size;
    }
}

TEST_F(PlacementTest, PlacesOnTheNearestOffsetAndRefillsWithTheNextRing) {
    RingGroup& g = scene.MakeGroup<RingGroup>(Vec3{10, 0, 0});
    t.RunFrames(1);
    // Leaves just two slots, at world x = 8 and x = 12, so that the second placement uses up the
    // ring.
    g.OuterSides = {Vec3{-2, 0, 0}, Vec3{2, 0, 0}};
    GenericIsland& left = scene.FreeTile(Vec3{7, 0, 0});
    GenericIsland& right = scene.FreeTile(Vec3{13, 0, 1});
    g.PutIslandNearTo(&left);
    EXPECT_EQ(left.IslandPosition(), (Vec3{8, 0, 0}));
    EXPECT_EQ(left.GetObject().Tag(), "EnemyIsland");
    g.PutIslandNearTo(&right);
    EXPECT_EQ(right.IslandPosition(), (Vec3{12, 0, 0}));
    // Taking the last slot made the ring of size 5 with its eight offsets; the three tiles are the
    // group's own and the two placed here.
    EXPECT_EQ(g.offsetSize, 5);
    EXPECT_EQ(g.OuterSides.size(), 8u);
    EXPECT_EQ(g.Islands.size(), 3u);
    EXPECT_FALSE(g.IsConnecting);

    engine::Gizmos gizmos;
    t.world.DrawGizmos(gizmos);
    size_t cubes = 0;
    for (const auto& item : gizmos.Items()) cubes += item.shape == engine::Gizmos::Shape::WireCube;
    EXPECT_EQ(cubes, 8u) << "one red cube per free ring slot";
}

TEST_F(PlacementTest, AGroupWithoutOffsetsOrTilesPlacesNothingAndSaysSo) {
    RingGroup& g = scene.MakeGroup<RingGroup>(Vec3{0.0f});
    t.RunFrames(1);
    GenericIsland& tile = scene.FreeTile(Vec3{3, 0, 0});
    g.PutIslandNearTo(&tile);
    // The tile stays without an owner, and IsConnecting is cleared on this path too.
    EXPECT_FALSE(tile.islandSystem);
    EXPECT_EQ(t.log.Count("PutIslandNearTo"), 1u);
    EXPECT_FALSE(g.IsConnecting);
}

}  // namespace
