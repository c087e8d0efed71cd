/*
 * Checks how the boss arrives, how the marker points to it, and what help the generator places for
 * the player. The boss tests play a nearly empty stage, let its countdown run in game time and
 * then look the boss up in the world. The help tests play an empty stage first, so that the grid
 * exists and the root holds no loose objects, and then call the help method directly. Results are
 * read from objects at the root, the marker and the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "islands/FreeInputIslandSystem.h"
#include "islands/PlayerIslands.h"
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
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::PlayerIslands;
using Varn::IslandsNamespace::UnitsIsland;

namespace {

struct BossTest : ::testing::Test {
    TestWorld t;
    StageScene scene{t};

    // Tells the boss from other enemy groups by its IconPlacer; null means that it has not
    // arrived.
    Varn::Utility::FreeInputIslandSystem* Boss() {
        for (auto* g : t.world.FindAll<Varn::Utility::FreeInputIslandSystem>())
            if (g->IconPlacer) return g;
        return nullptr;
    }
    // Gives the units without a parent that lie within 0.001 of p; the limit 1e-6 is compared with
    // the squared distance.
    std::vector<engine::SceneObject*> LooseUnitsAt(const Vec3& p) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene.AtRoot("NeutralUnit"))
            if (engine::SqrMagnitude(o->GetTransform().Position() - p) < 1e-6f) out.push_back(o);
        return out;
    }
};

TEST_F(BossTest, WithNoCountdownTheBossIsThereWhenTheStageStartReturns) {
    // The camera has to exist before the stage starts, since the boss is placed outside its view.
    scene.AddCamera();
    StageSetting s = EmptyStage(20);
    // With a countdown of 0 the boss is made inside Play, so no frame has to run before the
    // checks.
    s.TimeBeforeBoss = 0;
    s.BossSize = 2;
    s.BossInfluence = 3;
    scene.Play(s);

    EXPECT_TRUE(t.log.Contains("Boss is Go!!!"));
    auto* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(LooseUnitsAt(boss->GetTransform().Position()).size(), 3u);
    EXPECT_TRUE(scene.bossMarker.GetObject().ActiveSelf());
    EXPECT_EQ(scene.generator.bossTransf.Get(), boss->IconPlacer.Get());
    const Vec3 v =
        scene.generator.mainCamera->WorldToViewportPoint(boss->GetTransform().Position());
    // The view is widened by a tenth on each side, so the boss may not appear right at the edge
    // either.
    EXPECT_FALSE(v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f);

    boss->DisableIsland(Vec3{0.0f});
    EXPECT_EQ(t.log.Count("CallWinState"), 1u) << "a dissolved boss wins the stage";
}

TEST_F(BossTest, AStageWithoutABossOnlyLogsTheArrival) {
    StageSetting s = EmptyStage(10);
    s.TimeBeforeBoss = 0;
    // Influence alone makes no boss: no units are placed and the marker stays hidden, though the
    // arrival is still logged.
    s.BossInfluence = 3;
    scene.Play(s);
    EXPECT_TRUE(t.log.Contains("Boss is Go!!!"));
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(scene.AtRoot("NeutralUnit").empty());
    EXPECT_FALSE(scene.bossMarker.GetObject().ActiveSelf());
}

TEST_F(BossTest, TheCountdownBarShrinksWithGameTimeAndStandsStillWhenPaused) {
    StageSetting s = EmptyStage(10);
    s.TimeBeforeBoss = 40;
    s.BossSize = 1;
    scene.Play(s);
    t.RunSeconds(10.0);
    // After 10 of 40 seconds three quarters of the time is left, so the bar's x scale is 30 / 40 =
    // 0.75.
    EXPECT_NEAR(scene.bossTimer.LocalScale().x, 0.75f, 0.002f);
    EXPECT_EQ(scene.bossTimer.LocalScale().y, 1.0f);

    t.world.SetTimeScale(0.0f);
    const float paused = scene.bossTimer.LocalScale().x;
    // Longer than the 30 seconds still to go, so a countdown in real time would bring the boss
    // here.
    t.RunSeconds(60.0);
    EXPECT_EQ(scene.bossTimer.LocalScale().x, paused);
    EXPECT_EQ(Boss(), nullptr);

    t.world.SetTimeScale(1.0f);
    // The remaining 30 seconds pass now, with a small margin for the last step.
    t.RunSeconds(30.1);
    EXPECT_NE(Boss(), nullptr);
    EXPECT_EQ(t.log.Count("Boss is Go!!!"), 1u);
}

TEST_F(BossTest, AnOffScreenBossPutsTheMarkerOnTheEdgeWithItsDistanceAsAlpha) {
    engine::Camera& camera = scene.AddCamera(Vec3{0.0f}, Vec3{0.0f});
    // Viewport (1.3, 0.5) at 20 in front of the camera.
    const float halfWidth =
        20.0f * std::tan(0.5f * glm::radians(camera.fieldOfView)) * camera.Aspect();
    // At depth 20 the screen edge lies at halfWidth, so 1.6 times that gives a viewport x of 0.5 +
    // 1.6 / 2 = 1.3, beyond the right edge.
    engine::SceneObject& boss = t.Create("BossIcon", Vec3{1.6f * halfWidth, 0.0f, 20.0f});
    ExpectNear(camera.WorldToViewportPoint(boss.GetTransform().Position()), Vec3{1.3f, 0.5f, 20});
    // The boss is handed over directly; no stage is played, so nothing else moves the marker.
    scene.generator.bossTransf = &boss.GetTransform();
    t.RunFixedSteps(1);

    // The viewport x of 1.3 is held at 0.95 and then scaled to pixels: 0.95 * 1080 = 1026 across
    // and 0.5 * 1920 = 960 up.
    ExpectNear(scene.bossMarker.Position(), Vec3{0.95f * 1080.0f, 0.5f * 1920.0f, 20.0f}, 1e-2f);
    const engine::Color c = scene.markerImage.color;
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    // The alpha is the length of the clamped viewport point, about 20.03 here. Depth makes up
    // nearly all of it, so it lies far above 1.
    EXPECT_NEAR(c.a, glm::length(Vec3{0.95f, 0.5f, 20.0f}), 1e-3f);

    // In view the boss's crown and labels show, and the marker covers none of them.
    boss.GetTransform().SetPosition(Vec3{0.0f, 0.0f, 20.0f});
    t.RunFixedSteps(1);
    EXPECT_EQ(scene.markerImage.color.a, 0.0f);
    boss.GetTransform().SetPosition(Vec3{1.6f * halfWidth, 0.0f, 20.0f});
    t.RunFixedSteps(1);
    EXPECT_GT(scene.markerImage.color.a, 0.9f);

    engine::Destroy(boss);
    // Moves the marker to a known place first; otherwise its old position could hide an unwanted
    // update.
    scene.bossMarker.SetPosition(Vec3{0.0f});
    t.RunFixedSteps(1);
    ExpectNear(scene.bossMarker.Position(), Vec3{0.0f});  // a gone boss moves nothing
}

// One first draw and the two places it leads to; a tile and a unit are expected at each.
struct SpawnCase {
    std::string name;
    float r;
    Vec3 first, second;
};

class SpawnHelp : public testing_support::StageCaseTest<SpawnCase> {};

// The first scripted draw chooses the sides, and the other four are fixed to keep the result
// repeatable. They are scripted after Play, so that starting the stage cannot use them up.
TEST_P(SpawnHelp, PlacesTwoTilesAndTwoUnitsOnTheAxesBesideTheOrigin) {
    const SpawnCase& c = GetParam();
    scene.Play(EmptyStage(10));
    t.Random().Script({c.r, 0.5f, 0.5f, 0.5f, 0.5f});
    scene.generator.SpawnHelp();
    const auto tiles = scene.AtRoot("NeutralIsland");
    const auto units = scene.AtRoot("NeutralUnit");
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(units.size(), 2u);
    ExpectNear(tiles[0]->GetTransform().Position(), c.first);
    ExpectNear(tiles[1]->GetTransform().Position(), c.second);
    ExpectNear(units[0]->GetTransform().Position(), c.first);
    ExpectNear(units[1]->GetTransform().Position(), c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnHelp,
    ::testing::Values(SpawnCase{"AboveHalfPlusXMinusZ", 0.7f, {2, 0, 0}, {0, 0, -2}},
                      SpawnCase{"HalfIsMinusXPlusZ", 0.5f, {-2, 0, 0}, {0, 0, 2}}),
    testing_support::CaseName{});

struct HelpOnEndStageTest : BossTest {
    // The player's group with one tile of the given template at `position`.
    PlayerIslands& Player(const engine::Template& tile, const Vec3& position) {
        engine::SceneObject& o = t.Create("Player", position);
        auto& group = o.AddBehaviour<PlayerIslands>();
        engine::SceneObject& first = engine::Copy(tile, &o.GetTransform(), position);
        first.SetTag("FriendIsland");
        auto* island = first.GetBehaviour<GenericIsland>();
        // Tile and group are linked both ways by hand, since no joining step runs here.
        island->islandSystem = &group;
        group.Islands.emplace_back(island);
        // The generator finds the player's group through the manager; the last test leaves this
        // out and gets no help.
        scene.islands.manager.player = &group;
        return group;
    }
};

TEST_F(HelpOnEndStageTest, AOneTileGroupGetsATileOnItsSideNearestTheOriginAndFourUnits) {
    scene.Play(EmptyStage(10));
    Player(scenes::Templates::UnitsTile(), Vec3{4, 0, 0});
    scene.generator.HelpOnEndStage();
    const auto tiles = scene.AtRoot("NeutralIsland");
    ASSERT_EQ(tiles.size(), 1u);
    // The tile lands one unit from the group's tile towards the origin, at 3 instead of 4, while
    // the units are put on the group's own tile.
    ExpectNear(tiles[0]->GetTransform().Position(), Vec3{3, 0, 0});
    const auto units = scene.AtRoot("NeutralUnit");
    ASSERT_EQ(units.size(), 4u);
    for (auto* u : units) ExpectNear(u->GetTransform().Position(), Vec3{4, 0, 0});
}

TEST_F(HelpOnEndStageTest, SkipsTheUnitsWhenNoTileHasAFreeSeat) {
    scene.Play(EmptyStage(10));
    // A plain tile has no seats, so only the tile is given, at z = 6 - 1 = 5, and the skipped
    // units are logged.
    Player(scenes::Templates::PlainTile(), Vec3{0, 0, 6});
    scene.generator.HelpOnEndStage();
    const auto tiles = scene.AtRoot("NeutralIsland");
    ASSERT_EQ(tiles.size(), 1u);
    ExpectNear(tiles[0]->GetTransform().Position(), Vec3{0, 0, 5});
    EXPECT_TRUE(scene.AtRoot("NeutralUnit").empty());
    EXPECT_TRUE(t.log.Contains("no units given"));
}

TEST_F(HelpOnEndStageTest, WithoutAPlayerNothingIsPlaced) {
    scene.Play(EmptyStage(10));
    // Without a player's group the call returns normally, placing nothing and logging the reason.
    scene.generator.HelpOnEndStage();
    EXPECT_TRUE(scene.AtRoot("NeutralIsland").empty());
    EXPECT_TRUE(t.log.Contains("no player's group"));
}

}  // namespace
