#include <gtest/gtest.h>

#include <algorithm>

#include "engine/look/AudioSource.h"
#include "engine/look/SoundClip.h"
#include "islands/FreeInputIslandSystem.h"
#include "support/CaseName.h"
#include "support/IslandScene.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::SteeredGroup;
using testing_support::TestWorld;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;

namespace {

struct ControlSystemTest : testing_support::IslandSceneTest {
    // A steered group at the origin past its first frame; its first tile is Islands[0].
    SteeredGroup& StartedGroup() {
        SteeredGroup& g = scene.MakeGroup<SteeredGroup>(Vec3{0.0f});
        t.RunFrames(1);
        return g;
    }

    // A started group given a free tile at (2, 0, 0) and then one at `other`.
    struct Joined {
        SteeredGroup& g;
        GenericIsland& first;
        GenericIsland& right;
        GenericIsland& other;
    };
    Joined JoinRightThen(const Vec3& other) {
        SteeredGroup& g = StartedGroup();
        Joined j{g, *g.Islands[0], scene.FreeTile(Vec3{2, 0, 0}), scene.FreeTile(other)};
        g.AddIslandTile(&j.right);
        g.AddIslandTile(&j.other);
        return j;
    }
};

struct MoveCase {
    Vec3 axis;
    bool locked;
    float distance;  // after 10 fixed steps
    bool sound;
};

TEST_F(ControlSystemTest,
       MovesAtFiveUnitsPerSecondWhateverTheAxisLengthAndPlaysSoundAboveThreshold) {
    const engine::SoundClip clip{"splash", 0.5f};
    const MoveCase cases[] = {
        {{0.05f, 0, 0}, false, 1.0f, false},  // squared length 0.0025: moves, silent
        {{0.2f, 0, 0}, false, 1.0f, true},       {{0, 0, 30}, false, 1.0f, true},
        {{0.000001f, 0, 0}, false, 0.0f, false},  // below the normalise threshold
        {{1, 0, 0}, true, 0.0f, false},           // a locked group stands still
    };
    for (const MoveCase& c : cases) {
        SteeredGroup& g = scene.MakeGroup<SteeredGroup>(Vec3{0.0f});
        auto& source = g.AddBehaviour<engine::AudioSource>();
        g.moveSounder = &source;
        g.moveSounds = {&clip};
        g.axis = c.axis;
        g.Lock = c.locked;
        t.RunFixedSteps(10);
        EXPECT_NEAR(glm::length(g.GetTransform().Position()), c.distance, 1e-4f) << c.axis.x;
        EXPECT_EQ(source.IsPlaying(), c.sound) << c.axis.x;
        engine::Destroy(g.GetObject());
    }
}

TEST_F(ControlSystemTest, JoinsNeighboursAtTwoButNotOnTheDiagonal) {
    auto [g, first, right, diagonal] = JoinRightThen(Vec3{4, 0, 2});

    EXPECT_EQ(first.GetConnectedIslands(), (std::vector<GenericIsland*>{&right}));
    EXPECT_EQ(right.GetConnectedIslands(), (std::vector<GenericIsland*>{&first}));
    EXPECT_TRUE(diagonal.GetConnectedIslands().empty());
    EXPECT_EQ(right.islandSystem.Get(), &g);
    EXPECT_EQ(right.GetTransform().Parent(), &g.GetTransform());
    EXPECT_EQ(right.Materials[0]->material, g.IslandSkin());
    EXPECT_FALSE(right.SideTiles[1].board->ActiveSelf()) << "the side facing the neighbour";
    EXPECT_TRUE(right.SideTiles[0].board->ActiveSelf());
}

TEST_F(ControlSystemTest, ANeighbourWithoutFreeSidesIsRecordedOnlyByTheNewTile) {
    SteeredGroup& g = StartedGroup();
    GenericIsland& first = *g.Islands[0];
    for (auto& side : first.SideTiles) side.connectedIsland = &first;  // every side taken
    GenericIsland& right = scene.FreeTile(Vec3{2, 0, 0});
    g.AddIslandTile(&right);
    EXPECT_EQ(right.GetConnectedIslands(), (std::vector<GenericIsland*>{&first}));
    for (auto& side : first.SideTiles) EXPECT_EQ(side.connectedIsland.Get(), &first);
}

TEST_F(ControlSystemTest, DissolvingAGroupFreesItsTilesAndShowsEveryOpenBoard) {
    SteeredGroup& g = StartedGroup();
    GenericIsland& first = *g.Islands[0];
    GenericIsland& right = scene.FreeTile(Vec3{2, 0, 0});
    g.AddIslandTile(&right);
    int announced = 0;
    g.OnDisableIsland.Add([&] { ++announced; });
    engine::Ref<ControlSystem> group{g};

    g.DisableIsland(Vec3{0.0f});
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(group);
    for (GenericIsland* tile : {&first, &right}) {
        EXPECT_EQ(tile->GetObject().Tag(), "NeutralIsland");
        EXPECT_EQ(tile->GetTransform().Parent(), nullptr);
        EXPECT_FALSE(tile->islandSystem) << "the destroyed group reads as none";
        EXPECT_EQ(tile->Materials[0]->material, LevelManager::GetDefaultSkin());
        for (auto& side : tile->SideTiles) {
            EXPECT_TRUE(side.isEmpty());
            EXPECT_TRUE(side.board->ActiveSelf());
        }
    }
}

TEST_F(ControlSystemTest, AnEnemyLeavesAboutHalfItsTilesFree) {
    auto& g = scene.MakeGroup<Varn::Utility::FreeInputIslandSystem>(Vec3{0.0f});
    t.RunFrames(1);
    std::vector<engine::Ref<GenericIsland>> tiles{g.Islands[0]};
    for (int i = 1; i < 4; ++i) {
        GenericIsland& tile = scene.FreeTile(Vec3{2.0f * i, 0, 0});
        g.AddIslandTile(&tile);
        tiles.emplace_back(&tile);
    }
    // Walked from the last tile to the first: draws above 0.5 sink the tile.
    t.Random().Script({0.9f, 0.5f, 0.51f, 0.1f});
    g.DisableIsland(Vec3{0.0f});
    EXPECT_FALSE(tiles[3]);
    EXPECT_TRUE(tiles[2]);
    EXPECT_FALSE(tiles[1]);
    EXPECT_TRUE(tiles[0]);
    t.RunFrames(1);
    // Tile 2 lost both neighbours: its boards show on every side.
    for (auto& side : tiles[2]->SideTiles) EXPECT_TRUE(side.board->ActiveSelf());
    EXPECT_EQ(tiles[0]->GetObject().Tag(), "NeutralIsland");
}

TEST_F(ControlSystemTest, AddUnitParentsItAndSwitchesOffItsVolume) {
    SteeredGroup& g = scene.MakeGroup<SteeredGroup>(Vec3{5, 0, 0});
    engine::SceneObject& u = t.Create("unit", Vec3{6, 0, 1});
    auto& collider = u.AddBehaviour<engine::Collider>();
    auto& unit = u.AddBehaviour<Varn::UnitNamespace::Unit>();
    unit.UnitTransform = &u.GetTransform();
    unit.unitCollider = &collider;
    g.AddUnit(unit);
    EXPECT_EQ(u.GetTransform().Parent(), &g.GetTransform());
    EXPECT_NEAR(u.GetTransform().Position().x, 6.0f, 1e-5f);
    EXPECT_FALSE(collider.enabled);
    EXPECT_EQ(g.Units.size(), 1u);
}

// A tile set onto a cell that another tile holds (a placement does not look): its neighbour's
// facing side is taken already, and no other side may take the newcomer instead.
TEST_F(ControlSystemTest, ASideLinksOnlyTheTileOnTheCellItFaces) {
    auto [g, first, right, stacked] = JoinRightThen(Vec3{2, 0, 0});

    EXPECT_EQ(first.GetConnectedIslands(), (std::vector<GenericIsland*>{&right}));
    EXPECT_EQ(right.GetConnectedIslands(), (std::vector<GenericIsland*>{&first}));
    EXPECT_EQ(stacked.GetConnectedIslands(), (std::vector<GenericIsland*>{&first}));
    EXPECT_EQ(stacked.SideTiles[1].connectedIsland.Get(), &first) << "its -x side faces first";
    for (GenericIsland* tile : {&first, &right, &stacked})
        for (const auto& side : tile->SideTiles)
            EXPECT_EQ(side.board->ActiveSelf(), side.isEmpty());
}

// A group copied in the middle of a frame (the boss after its countdown) must not leave its
// preset tiles looking free until its first frame.
TEST_F(ControlSystemTest, ACopiedGroupsPresetTilesAreItsOwnFromTheStart) {
    for (const engine::Template* tmpl :
         {&scenes::Templates::EnemyGroup(), &scenes::Templates::PlayerGroup()}) {
        auto& group = *engine::Copy(*tmpl, nullptr, Vec3{0.0f}).GetBehaviour<ControlSystem>();
        ASSERT_FALSE(group.Islands.empty());
        for (auto& tile : group.Islands) EXPECT_EQ(tile->islandSystem.Get(), &group) << tmpl->name;
        engine::Destroy(group.GetObject());
    }
}

}  // namespace

namespace {

// Tiles join a group that stands at an odd place and then sails for a minute: each stays
// exactly on the group's 2-unit grid, where it joined.
TEST_F(ControlSystemTest, GroupedTilesStayExactlyOnTheirGridWhileTheGroupSails) {
    SteeredGroup& g = scene.MakeGroup<SteeredGroup>(Vec3{13.37f, 0, -7.91f});
    t.RunFrames(1);
    const Vec3 locals[] = {{-2, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 4}};
    for (const Vec3& local : locals) {
        const Vec3 world = g.GetTransform().TransformPoint(local) + Vec3{0.003f, 0, -0.002f};
        g.AddIslandTile(&scene.FreeTile(world));
    }
    g.axis = Vec3{1.0f, 0.0f, 0.37f};
    t.RunFixedSteps(3000);
    ASSERT_EQ(g.Islands.size(), 5u);
    EXPECT_EQ(g.Islands[0]->GetTransform().LocalPosition(), Vec3{0.0f});
    for (size_t i = 0; i < std::size(locals); ++i)
        EXPECT_EQ(g.Islands[i + 1]->GetTransform().LocalPosition(), locals[i]) << i;
}

}  // namespace

namespace {

struct JoinCase {
    const char* name;
    Vec3 local;     // where the tile joins, in the group's frame
    Vec3 expected;  // where it is once it has joined
    bool linked;    // to the group's first tile, both ways
};

class JoinPlaceTest : public ControlSystemTest, public ::testing::WithParamInterface<JoinCase> {};

// Only a tile that rounding explains is put on its cell; every other keeps its place and
// links only to a tile beside it.
TEST_P(JoinPlaceTest, ATileKeepsWhereItJoinedUnlessItDriftedOffItsCell) {
    const JoinCase& c = GetParam();
    SteeredGroup& g = scene.MakeGroup<SteeredGroup>(Vec3{13.37f, 0, -7.91f});
    t.RunFrames(1);
    GenericIsland& first = *g.Islands[0];
    GenericIsland& tile = scene.FreeTile(g.GetTransform().TransformPoint(c.local));
    g.AddIslandTile(&tile);

    const Vec3 local = tile.GetTransform().LocalPosition();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(local[i], c.expected[i], 1e-4f) << i;
    const auto linked = [](const GenericIsland& a, const GenericIsland& b) {
        const auto& list = a.GetConnectedIslands();
        return std::find(list.begin(), list.end(), &b) != list.end();
    };
    EXPECT_EQ(linked(first, tile), c.linked);
    EXPECT_EQ(linked(tile, first), c.linked);
}

INSTANTIATE_TEST_SUITE_P(
    Places, JoinPlaceTest,
    ::testing::Values(JoinCase{"DriftedOntoTheNextCell", {2.003f, 0, -0.002f}, {2, 0, 0}, true},
                      JoinCase{"JustPastTheLinkingDistance", {2.03f, 0, 0}, {2.03f, 0, 0}, false},
                      JoinCase{"NearlyACellAway", {2.9f, 0, 0}, {2.9f, 0, 0}, false},
                      JoinCase{"BetweenCells", {1.1f, 0, 0.9f}, {1.1f, 0, 0.9f}, false},
                      JoinCase{"InsideTheFirstTilesCell", {0.9f, 0, 0}, {0.9f, 0, 0}, false},
                      JoinCase{"HalfwayBetweenFarCells", {25, 0, 0}, {25, 0, 0}, false}),
    testing_support::CaseName{});

}  // namespace
