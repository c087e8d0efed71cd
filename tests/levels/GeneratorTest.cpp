/*
 * Checks how a stage setting becomes a grid of cells and the tiles, groups, enemies, units, chests
 * and mines on it. Most tests start from an empty stage, raise a few counts, play it and compare
 * the placed objects with the lists of empty and taken cells. Where a particular cell or offset
 * matters, the random draws are scripted before Play, because the generator uses them in a fixed
 * order while it builds. A cell and its object refer to each other, and the later tests check that
 * this link is given up when a group takes the object or the grid is replaced.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/look/Gizmos.h"
#include "engine/world/Prefs.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/GenericAI.h"
#include "islands/IslandSystem.h"
#include "platform/Analytics.h"
#include "support/CaseName.h"
#include "support/Expect.h"
#include "support/StageScene.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::EmptyStage;
using testing_support::ExpectNear;
using testing_support::StageScene;
using testing_support::TestWorld;
using Varn::GeneratorNameSpace::StageSetting;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::IslandSystem;
using Varn::IslandsNamespace::LevelManager;

namespace {

// The unit draw that makes Range(0, n) give `index`.
float Pick(int index, int n) {
    // Aims at the middle of the index's share of the unit range, away from rounding at its ends:
    // index 55 of 100 gives 0.555, and 0.555 * 100 = 55.5 is cut to 55.
    return (static_cast<float>(index) + 0.5f) / static_cast<float>(n);
}
// The unit draw that makes Range(-2, 2) give `offset`.
float Offset(int offset) {
    // The upper end is excluded, so the offsets run from -2 to 1: -2 gives 0.125 and 1 gives
    // 0.875.
    return (static_cast<float>(offset + 2) + 0.5f) / 4.0f;
}

struct GeneratorTest : ::testing::Test {
    TestWorld t;
    StageScene scene{t};
    platform::RecordingEventAnalytics& events = platform::Analytics::RecordEvents();

    // Plays `s` (area ten, one placement) with its placement drawn onto cell (5, 5), the
    // origin, and gives what it placed there.
    engine::SceneObject& PlaceOnOrigin(const StageSetting& s) {
        // Free cells are listed column by column, so cell (5, 5) has index 55; its position is -10
        // + 2 * 5 = 0 on both axes.
        t.Random().Script({Pick(5 * 10 + 5, 100)});
        scene.Play(s);
        const auto placed = scene.Placed();
        EXPECT_EQ(placed.size(), 1u);
        // Here at() throws when nothing was placed, so the test stops instead of using a missing
        // element.
        return *placed.at(0);
    }
};

TEST_F(GeneratorTest, AreaTenLaysItsCellsTwoApartInColumnOrder) {
    // Time, enemies and marker are first put in the wrong state, to show that starting a stage
    // resets all three.
    t.world.SetTimeScale(0.0f);
    Varn::AI::GenericAI::Move = false;
    scene.bossMarker.GetObject().SetActive(true);

    scene.Play(EmptyStage(10));
    const auto& g = scene.generator;
    EXPECT_EQ(g.CurrentSize, 10);
    EXPECT_EQ(LevelManager::Size(), 10.0f);
    ExpectNear(scene.zoneMask.LocalScale(), Vec3{2.0f});
    ExpectNear(scene.Cell(0, 0)->Position, Vec3{-10, 0, -10});
    ExpectNear(scene.Cell(9, 9)->Position, Vec3{8, 0, 8});
    // Each axis is -10 + 2 * index, so column 3 gives -4 and row 7 gives 4.
    ExpectNear(scene.Cell(3, 7)->Position, Vec3{-4, 0, 4});
    ASSERT_EQ(g.emptyNodes.size(), 100u);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(scene.Cell(x, y)->x, x);
            EXPECT_EQ(scene.Cell(x, y)->y, y);
            // The list index is x * 10 + y; the scripted draws of other tests rely on this order.
            EXPECT_EQ(g.emptyNodes[static_cast<size_t>(x * 10 + y)], scene.Cell(x, y));
        }
    }
    EXPECT_EQ(t.world.TimeScale(), 1.0f);
    EXPECT_TRUE(Varn::AI::GenericAI::Move);
    EXPECT_FALSE(scene.bossMarker.GetObject().ActiveSelf());

    EXPECT_EQ(engine::Prefs::GetInt("StageStartCountAllTime"), 1);
    ASSERT_EQ(events.Names(), std::vector<std::string>{"stage_start"});
    EXPECT_EQ(events.sends, 1);
}

TEST_F(GeneratorTest, ALevelIndexAboveFourPlaysTheFifthLevel) {
    Varn::GeneratorNameSpace::LevelSetting levels[5];
    // Each level gets a third stage of its own size, 4 to 8, so the size that is played tells
    // which level was chosen.
    for (int i = 0; i < 5; ++i) levels[i].Stage3 = EmptyStage(4 + i);
    scene.generator.Levels.assign(std::begin(levels), std::end(levels));
    // Level 6 is lowered to 4, and stage 2, counted from 0, is Stage3, so the area is 4 + 4 = 8.
    scene.generator.StartStage(6, 2);
    EXPECT_EQ(scene.generator.CurrentLevelId, 4);
    EXPECT_EQ(scene.generator.CurrentStageId, 2);
    EXPECT_EQ(scene.generator.CurrentSize, 8);
}

TEST_F(GeneratorTest, SingleTilesTakeDistinctCellsUnderTheGeneratorAndLinkThem) {
    StageSetting s = EmptyStage(10);
    s.DebrisCount = 5;
    s.DebrisSize = 1;
    scene.Play(s);
    const auto placed = scene.Placed();
    ASSERT_EQ(placed.size(), 5u);
    // The set drops repeats, so five entries at the end mean that no two tiles share a cell.
    std::set<Varn::Generic::Node*> cells;
    for (engine::SceneObject* o : placed) {
        auto* tile = o->GetBehaviour<GenericIsland>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(o->Tag(), "NeutralIsland");
        auto cell = tile->MyNode();
        ASSERT_NE(cell, nullptr);
        // The link is checked from the cell's side as well; both directions have to agree.
        EXPECT_EQ(cell->NodeObject.Get(), o);
        ExpectNear(tile->IslandPosition(), cell->Position);
        cells.insert(cell.get());
    }
    EXPECT_EQ(cells.size(), 5u);
    // Five of the 100 cells moved from one list to the other.
    EXPECT_EQ(scene.generator.emptyNodes.size(), 95u);
    EXPECT_EQ(scene.generator.nonEmptyNodes.size(), 5u);
}

TEST_F(GeneratorTest, DebrisGroupsStandAtTheRootWithOneEnemyTaggedTile) {
    StageSetting s = EmptyStage(12);
    s.DebrisCount = 2;
    // A size above 1 makes groups instead of single tiles. A group starts with one tile of its
    // own, and the tiles around it are placed separately.
    s.DebrisSize = 3;
    scene.Play(s);
    for (const char* name : {"Island0", "Island1"}) {
        SCOPED_TRACE(name);
        IslandSystem* group = nullptr;
        for (IslandSystem* g : t.world.FindAll<IslandSystem>())
            if (g->GetObject().Name() == name) group = g;
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetTransform().Parent(), nullptr);
        ASSERT_EQ(group->Islands.size(), 1u);
        GenericIsland& tile = *group->Islands[0];
        EXPECT_EQ(tile.GetObject().Tag(), "EnemyIsland");
        EXPECT_EQ(tile.islandSystem.Get(), group);
        EXPECT_EQ(tile.GetTransform().Parent(), &group->GetTransform());
        ASSERT_NE(tile.MyNode(), nullptr);
        ExpectNear(group->GetTransform().Position(), tile.MyNode()->Position);
    }
    // One or two attempts each, some may land on a taken cell.
    EXPECT_LE(scene.Placed().size(), 4u);
    // Each of the 12 * 12 cells is counted in just one of the two lists, however many attempts hit
    // a taken cell.
    EXPECT_EQ(scene.generator.emptyNodes.size() + scene.generator.nonEmptyNodes.size(), 144u);
}

// One group near a border, the offsets drawn for its single attempt, and the cell expected for the
// free tile.
struct NeighbourCase {
    std::string name;
    int x, y;    // the group's cell in a grid of 6
    int dx, dy;  // the drawn offsets
    int tx, ty;  // where the free tile lands; tx < 0: nowhere (own cell)
};

class Neighbourhood : public testing_support::StageCaseTest<NeighbourCase> {};

// Scripts the whole placement: the first draw picks the group's cell as x * 6 + y, and the fourth
// and fifth are the offsets in x and y. An attempt that ends on a taken cell places nothing and is
// not repeated.
TEST_P(Neighbourhood, AttemptsClampAtTheBorderAndSkipTakenCells) {
    const NeighbourCase& c = GetParam();
    StageSetting s = EmptyStage(6);
    s.DebrisCount = 1;
    s.DebrisSize = 2;  // one attempt: Range(0, 2) drawn as 1
    t.Random().Script({Pick(c.x * 6 + c.y, 36), 0.75f, 0.5f, Offset(c.dx), Offset(c.dy), 0.5f});
    scene.Play(s);
    const auto placed = scene.Placed();
    if (c.tx < 0) {
        EXPECT_TRUE(placed.empty());
        return;
    }
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(scene.Cell(c.tx, c.ty)->NodeObject.Get(), placed[0]);
    // Of the 36 cells, one went to the group and one to the free tile.
    EXPECT_EQ(scene.generator.emptyNodes.size(), 34u);
}

// From (0, 2) the offsets (-2, 1) give (-2, 3), clamped to (0, 3). From (5, 5) the offsets (1, 1)
// are clamped back to (5, 5), which the group itself holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, Neighbourhood,
    ::testing::Values(NeighbourCase{"LeftBorderClampsMinusTwo", 0, 2, -2, 1, 0, 3},
                      NeighbourCase{"LeftBorderClampsMinusOne", 0, 2, -1, -2, 0, 0},
                      NeighbourCase{"RightBorderPlusOneStays", 5, 2, 1, -1, 5, 1},
                      NeighbourCase{"RightBorderReachesThreeBack", 5, 2, -2, 1, 3, 3},
                      NeighbourCase{"CornerBackOnItsOwnCell", 5, 5, 1, 1, -1, -1}),
    testing_support::CaseName{});

// An influence and the bounds for the number of units it may give.
struct EnemyCase {
    std::string name;
    int influence;
    int minUnits, maxUnits;
};

class EnemyUnits : public testing_support::StageCaseTest<EnemyCase> {};

// The units are counted as loose objects at the root, lying exactly where the group stands. Unlike
// a debris group, an enemy does not take its cell, so all 100 stay free.
TEST_P(EnemyUnits, AnEnemyGetsAtLeastOneUnitAndLeavesItsCellFree) {
    const EnemyCase& c = GetParam();
    StageSetting s = EmptyStage(10);
    s.EnemesCount = 1;
    s.EnemyInfluence = c.influence;
    s.EnemySize = 1;  // Range(0, 1): no attempt
    scene.Play(s);
    auto groups = t.world.FindAll<Varn::Utility::FreeInputIslandSystem>();
    ASSERT_EQ(groups.size(), 1u);
    const Vec3 cell = groups[0]->GetTransform().Position();
    int units = 0;
    for (auto* u : t.world.FindAll<Varn::UnitNamespace::Unit>())
        if (u->GetObject().CompareTag("NeutralUnit") && !u->GetTransform().Parent()) {
            ExpectNear(u->GetTransform().Position(), cell);
            ++units;
        }
    EXPECT_GE(units, c.minUnits);
    EXPECT_LE(units, c.maxUnits);
    EXPECT_TRUE(scene.Placed().empty());
    EXPECT_EQ(scene.generator.emptyNodes.size(), 100u);
}

// An influence of 0 still gives one unit; 5 gives a random number from 2 to 4.
INSTANTIATE_TEST_SUITE_P(Cases, EnemyUnits,
                         ::testing::Values(EnemyCase{"InfluenceZero", 0, 1, 1},
                                           EnemyCase{"InfluenceOne", 1, 1, 1},
                                           EnemyCase{"InfluenceFive", 5, 2, 4}),
                         testing_support::CaseName{});

TEST_F(GeneratorTest, EnemiesLandOutsideTheExtendedView) {
    // Added before Play, because enemy places are tested against this camera's view while the
    // stage is built.
    engine::Camera& camera = scene.AddCamera();
    StageSetting s = EmptyStage(20);
    s.EnemesCount = 12;
    scene.Play(s);
    auto groups = t.world.FindAll<Varn::Utility::FreeInputIslandSystem>();
    ASSERT_EQ(groups.size(), 12u);
    for (auto* g : groups) {
        const Vec3 v = camera.WorldToViewportPoint(g->GetTransform().Position());
        // The margin of a tenth on each side keeps enemies from standing just beyond the edge.
        EXPECT_FALSE(v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f) << v.x << ", " << v.y;
    }
    EXPECT_FALSE(t.log.Contains("no free cell outside the view"));
}

TEST_F(GeneratorTest, AViewOverTheWholeAreaEndsTheSearchAfterItsDraws) {
    // Looks straight down on the middle of the grid, whose cells run from -4 to 2 and so centre on
    // -1; no cell lies outside the view.
    scene.AddCamera(Vec3{-1, 60, -1}, Vec3{90, 0, 0});
    StageSetting s = EmptyStage(4);
    s.EnemesCount = 1;
    s.EnemySize = 1;
    scene.Play(s);
    // The enemy is placed even though the search gave up; the limit on draws keeps the loop from
    // running for ever.
    EXPECT_EQ(t.world.FindAll<Varn::Utility::FreeInputIslandSystem>().size(), 1u);
    EXPECT_EQ(t.log.Count("no free cell outside the view found for an enemy in 300 draws"), 1u);
}

TEST_F(GeneratorTest, PlacementsWithoutAFreeCellAreSkipped) {
    StageSetting s = EmptyStage(1);
    s.DebrisCount = 2;
    s.DrowersCount = 1;
    s.Chests = 1;
    s.Mines = 1;
    scene.Play(s);
    EXPECT_EQ(scene.Placed().size(), 1u);
    EXPECT_TRUE(scene.generator.emptyNodes.empty());
    // The first debris tile takes the only cell; the second, the drowning unit, the chest and the
    // mine each log one message.
    EXPECT_EQ(t.log.Count("no free cell left for"), 4u);

    // An area of 0 has no cells at all, so even enemies and the boss, which can share a full grid,
    // find no place.
    s.GameArea = 0;
    s.EnemesCount = 1;
    s.BossSize = 2;
    s.TimeBeforeBoss = 0;
    scene.Play(s);
    EXPECT_TRUE(scene.Placed().empty());
    EXPECT_TRUE(t.log.Contains("no free cell left for an enemy"));
    EXPECT_TRUE(t.log.Contains("no free cell left for the boss"));
}

TEST_F(GeneratorTest, ChestsAndMinesTakeCellsOfTheirOwn) {
    StageSetting s = EmptyStage(5);
    s.Chests = 2;
    s.Mines = 3;
    s.DrowersCount = 1;
    scene.Play(s);
    std::multiset<std::string> names;
    for (engine::SceneObject* o : scene.Placed()) names.insert(o->Name());
    EXPECT_EQ(names.count("TestChest"), 2u);
    EXPECT_EQ(names.count("TestMine"), 3u);
    EXPECT_EQ(names.count("DrowningUnit"), 1u);
    int taken = 0;
    for (const auto& cell : scene.generator.nonEmptyNodes) {
        ASSERT_FALSE(cell->IsEmpty());
        ++taken;
    }
    // Two chests, three mines and one drowning unit, each on its own cell: 2 + 3 + 1 = 6.
    EXPECT_EQ(taken, 6);
}

TEST_F(GeneratorTest, CleanKeepsTheFirstChildAndWhatStandsAtTheRoot) {
    StageSetting s = EmptyStage(10);
    s.DebrisCount = 3;
    s.DrowersCount = 2;
    scene.Play(s);
    // Kept as Refs, since these objects are destroyed before they are looked at again.
    std::vector<engine::Ref<engine::SceneObject>> before;
    for (engine::SceneObject* o : scene.Placed()) before.emplace_back(o);
    ASSERT_EQ(before.size(), 5u);
    StageSetting groups = EmptyStage(10);
    groups.DebrisCount = 1;
    groups.DebrisSize = 2;
    // This second stage makes the group that stands at the root, outside the generator's children.
    scene.Play(groups);
    engine::Ref<IslandSystem> group{t.world.FindAll<IslandSystem>().front()};

    scene.generator.Clean();
    for (const auto& ref : before) EXPECT_FALSE(ref);
    EXPECT_TRUE(scene.Placed().empty());
    EXPECT_FALSE(scene.firstChild.Destroyed());
    EXPECT_TRUE(group) << "a debris group is at the root";
}

TEST_F(GeneratorTest, ATileTakenByAGroupFreesItsCell) {
    StageSetting s = EmptyStage(10);
    s.DebrisCount = 1;
    engine::Ref<GenericIsland> tile{PlaceOnOrigin(s).GetBehaviour<GenericIsland>()};
    auto cell = scene.Cell(5, 5);
    ASSERT_EQ(tile->MyNode(), cell);

    auto& group = scene.islands.MakeGroup<Varn::Utility::FreeInputIslandSystem>(Vec3{-2.1f, 0, 0});
    // Gives the group the stage's size at once; with its size still 0 it would count as out of
    // bounds.
    scene.islands.AnnounceAreaSize(10);
    ASSERT_TRUE(t.RunUntil([&] { return group.Islands.size() == 2; }, 5.0));
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_EQ(tile->MyNode(), cell) << "the tile keeps its link";

    // Drops the test's own hold on the cell, which would otherwise keep it alive after the grid is
    // replaced and spoil the last check.
    cell.reset();
    scene.Play(EmptyStage(10));
    ASSERT_TRUE(tile) << "the group's tile is no longer the generator's";
    EXPECT_EQ(tile->MyNode(), nullptr) << "its old grid is gone";
}

TEST_F(GeneratorTest, AUnitPulledAboardFreesItsCell) {
    StageSetting s = EmptyStage(10);
    s.DrowersCount = 1;
    auto* unit = PlaceOnOrigin(s).GetBehaviour<Varn::UnitNamespace::Unit>();
    ASSERT_NE(unit, nullptr);
    const auto cell = scene.Cell(5, 5);
    ASSERT_EQ(unit->MyNode(), cell);

    auto& group = scene.islands.MakeGroup<Varn::Utility::FreeInputIslandSystem>(Vec3{4, 0, 0});
    // The unit needs a tile with seats before it can be taken aboard.
    scene.islands.AddUnitsTile(group, Vec3{-2, 0, 0});
    scene.islands.AnnounceAreaSize(10);
    ASSERT_TRUE(t.RunUntil([&] { return group.Units.size() == 1; }, 5.0));
    EXPECT_TRUE(cell->IsEmpty());
}

TEST_F(GeneratorTest, ADrawOfNoneSkipsThatCopyAndKeepsTheCell) {
    StageSetting s = EmptyStage(10);
    s.DebrisCount = 1;
    s.Debris.accumulatedWeight = 2.0f;  // edited by hand: a draw above 1 finds no entry
    // The draw of 0.9 is scaled by the total weight to 0.9 * 2 = 1.8, the number in the logged
    // error.
    t.Random().Script({Pick(0, 100), 0.9f});
    scene.Play(s);
    EXPECT_TRUE(scene.Placed().empty());
    EXPECT_TRUE(t.log.Contains("error: Error 1.8/2"));
    // The cell is taken only once a copy exists, so a failed draw leaves all 100 free.
    EXPECT_EQ(scene.generator.emptyNodes.size(), 100u);
}

TEST_F(GeneratorTest, TheGridsDebugDrawingMarksTakenCellsRed) {
    StageSetting s = EmptyStage(4);
    s.DebrisCount = 3;
    scene.Play(s);
    engine::Gizmos gizmos;
    scene.generator.OnDrawGizmos(gizmos);
    ASSERT_EQ(gizmos.Items().size(), 16u);
    int red = 0;
    for (size_t i = 0; i < 16; ++i) {
        const auto& item = gizmos.Items()[i];
        // Items come in the grid's column order, so i / 4 is the column and i % 4 the row.
        ExpectNear(item.a, scene.Cell(static_cast<int>(i / 4), static_cast<int>(i % 4))->Position);
        // Cells are 2 apart and the cubes 1.75 wide, which leaves a gap of 0.25 between
        // neighbours.
        ExpectNear(item.b, Vec3{1.75f, 0.0f, 1.75f});
        const bool taken = !scene.Cell(static_cast<int>(i / 4), static_cast<int>(i % 4))->IsEmpty();
        EXPECT_EQ(item.color.g, 0.0f);
        // Green is 0 in both colours, so blue alone tells a free cell from a taken one.
        EXPECT_EQ(item.color.b > 0.0f, !taken);
        red += taken;
    }
    EXPECT_EQ(red, 3);
}

}  // namespace
