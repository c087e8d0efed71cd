#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/look/Effects.h"
#include "engine/look/TextLabel3D.h"
#include "engine/world/Time.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/GenericAI.h"
#include "support/IslandScene.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::ControlSystem;
using Varn::UnitNamespace::Unit;
using Varn::Utility::FreeInputIslandSystem;

namespace {

// What one volley takes from each target, computed the way the battle computes it.
float Power(int shooters, int targets) {
    return static_cast<float>(shooters) * 0.1f / static_cast<float>(targets);
}

struct BattleTest : ::testing::Test {
    TestWorld t;
    IslandScene scene{t, 40.0f};

    // Groups far apart, so that only the battles started by hand run.
    FreeInputIslandSystem& Army(float x, std::initializer_list<float> healths) {
        return scene.MakeArmy<FreeInputIslandSystem>(Vec3{x, 0, 0}, "EnemyIsland", healths);
    }
    static void Attack(ControlSystem& attacker, ControlSystem& target) {
        attacker.StartBattle(engine::Ref<ControlSystem>{&target}, target.GetTransform().Position());
    }
    void RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        ASSERT_TRUE(t.RunUntil(done, seconds)) << "timed out";
    }
};

TEST_F(BattleTest, TheFirstVolleySpreadsTheShootersStrengthOverTheTargets) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {1, 1, 1, 1});
    scene.Settle();
    Attack(a, b);
    EXPECT_TRUE(a.Lock);  // locked before the call returns
    t.RunSeconds(0.9);
    EXPECT_FALSE(IslandScene::Hurt(b)) << "the battle waits a second before the first volley";
    RunUntil([&] { return IslandScene::Hurt(b); });
    ASSERT_EQ(b.Units.size(), 4u);
    for (auto& unit : b.Units) EXPECT_FLOAT_EQ(unit->CurrentHealth(), 1.0f - 0.075f);
    EXPECT_FALSE(IslandScene::Hurt(a)) << "the target started no battle of its own";
}

// The last entry is hit first; it dies at exactly 0 and the rest of the volley is shared
// among the three that are left.
TEST_F(BattleTest, ADeathInAVolleyRemovesTheUnitAndRaisesTheRestOfThatVolley) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {1, 1, 1, Power(3, 4)});
    scene.Settle();
    engine::Ref<Unit> doomed = b.Units[3];
    Attack(a, b);
    RunUntil([&] { return IslandScene::Hurt(b); });

    ASSERT_EQ(b.Units.size(), 3u);
    ASSERT_TRUE(doomed) << "a dead unit is not destroyed";
    EXPECT_EQ(doomed->CurrentHealth(), 0.0f);
    EXPECT_FALSE(doomed->GetObject().ActiveSelf());
    for (auto& unit : b.Units) EXPECT_FLOAT_EQ(unit->CurrentHealth(), 1.0f - Power(3, 3));
}

// The target's score shows a volley by the end of the frame that fired it, its death included:
// counted once for the volley, it reads as counted after the last hit.
TEST_F(BattleTest, TheTargetsScoreShowsAVolleyInTheFrameThatFiredIt) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {1.5f, 1.5f, 1.5f, Power(3, 4)});
    auto& label = t.Create("score").AddBehaviour<engine::TextLabel3D>();
    b.ScoreText = &label;
    scene.Settle();
    EXPECT_EQ(label.text, "5") << "4.575 rounds to 5";
    Attack(a, b);
    RunUntil([&] { return IslandScene::Hurt(b); });
    ASSERT_EQ(b.Units.size(), 3u);
    EXPECT_EQ(label.text, "4") << "three at 1.4 after the death";
    EXPECT_EQ(label.text, std::to_string(b.Influence()));
    t.RunFrames(1);
    EXPECT_EQ(label.text, "4");
}

TEST_F(BattleTest, ASoldierJoiningTheTargetDuringTheBattleIsShotAtToo) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {0.05f});
    scene.Settle();
    Attack(a, b);
    RunUntil([&] { return b.Units.empty(); });
    ASSERT_TRUE(engine::Ref<ControlSystem>{&b});
    auto* tile = dynamic_cast<Varn::IslandsNamespace::UnitsIsland*>(b.Islands[1].Get());
    ASSERT_NE(tile, nullptr);
    Unit& late = scene.AddUnit(b, *tile, 1.0f);
    t.RunSeconds(0.11);
    EXPECT_FLOAT_EQ(late.CurrentHealth(), 1.0f - Power(3, 1));
    EXPECT_TRUE(a.Lock);
}

TEST_F(BattleTest, TheWinnersNextVolleyDissolvesTheLoser) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {0.05f});
    scene.Settle();
    engine::Ref<ControlSystem> loser{&b};
    std::vector<engine::Ref<Varn::IslandsNamespace::GenericIsland>> tiles(b.Islands.begin(),
                                                                          b.Islands.end());
    Attack(a, b);
    RunUntil([&] { return b.Units.empty(); });
    t.RunFrames(1);
    EXPECT_TRUE(loser) << "dissolved only by the next volley";
    RunUntil([&] { return !loser; }, 0.15);
    EXPECT_FALSE(a.Lock);
    for (auto& tile : tiles) {
        if (!tile) continue;  // about half sink
        EXPECT_EQ(tile->GetObject().Tag(), "NeutralIsland");
        EXPECT_FALSE(tile->islandSystem);
    }
}

// Both sides shoot: the side that loses its last soldier deals nothing from then on.
TEST_F(BattleTest, AfterItsLastDeathAGroupDealsNothing) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {0.05f});
    scene.Settle();
    Attack(a, b);
    Attack(b, a);
    RunUntil([&] { return b.Units.empty(); });
    std::vector<float> before;
    for (auto& unit : a.Units) before.push_back(unit->CurrentHealth());
    t.RunSeconds(0.3);
    for (size_t i = 0; i < a.Units.size(); ++i) EXPECT_EQ(a.Units[i]->CurrentHealth(), before[i]);
}

TEST_F(BattleTest, ATouchStartsBattlesOnBothSides) {
    auto& a = Army(0, {1, 1});
    auto& b = scene.MakeArmy<FreeInputIslandSystem>(Vec3{2, 0, 0}, "FriendIsland", {1, 1}, 2,
                                                    Vec3{2, 0, 0});
    t.RunFixedSteps(2);
    EXPECT_TRUE(a.Lock);
    EXPECT_TRUE(b.Lock);
    RunUntil([&] { return IslandScene::Hurt(a) && IslandScene::Hurt(b); }, 2.0);
}

TEST_F(BattleTest, AGroupWithoutSoldiersIsBeatenByTheTouch) {
    auto& a = Army(0, {1});
    engine::Ref<ControlSystem> bare{
        &scene.MakeGroup<FreeInputIslandSystem>(Vec3{2, 0, 0}, "FriendIsland", 2)};
    t.RunFixedSteps(2);
    EXPECT_FALSE(bare);
    EXPECT_FALSE(a.Lock);
}

TEST_F(BattleTest, WhileThePlayerFightsNoOtherBattleStarts) {
    Varn::AI::GenericAI::Move = false;
    auto& a = Army(0, {1});
    auto& b =
        scene.MakeArmy<FreeInputIslandSystem>(Vec3{2, 0, 0}, "FriendIsland", {1}, 2, Vec3{2, 0, 0});
    engine::Ref<ControlSystem> bare{
        &scene.MakeGroup<FreeInputIslandSystem>(Vec3{0, 0, 2}, "FriendIsland", 2)};
    t.RunSeconds(2.0);
    EXPECT_FALSE(a.Lock);
    EXPECT_FALSE(b.Lock);
    EXPECT_TRUE(bare);
    EXPECT_FALSE(IslandScene::Hurt(a) || IslandScene::Hurt(b));
}

// The volleys wait until both groups are ready: their soldiers' moves towards the contact have
// reached taskCounter.
TEST_F(BattleTest, TheBattleWaitsUntilBothGroupsAreReady) {
    const struct {
        const char* name;
        int attackerTasks, targetTasks;
        double quietUntil;  // no volley before; one soon after, unless negative
    } cases[] = {
        {"ready at once", 0, 0, 0.9},
        {"after the attacker's soldier has walked", 1, 0, 1.5},
        {"never: the target's soldiers do not move", 0, 1, -1.0},
    };
    float z = -30.0f;
    for (const auto& c : cases) {
        auto& a = scene.MakeArmy<FreeInputIslandSystem>(Vec3{0, 0, z}, "EnemyIsland", {1}, 1,
                                                        Vec3{-2, 0, 0});
        scene.AddUnitsTile(a, Vec3{-2, 0, 2});  // the soldier walks here, about 0.7 s
        auto& b = Army(20, {1});
        b.GetTransform().SetPosition(Vec3{20, 0, z});
        z += 15.0f;
        a.taskCounter = c.attackerTasks;
        b.taskCounter = c.targetTasks;
        Attack(a, b);
        const double start = engine::Time::Seconds();
        const double quiet = c.quietUntil < 0.0 ? 3.0 : c.quietUntil;
        t.RunUntil([&] { return IslandScene::Hurt(b); }, quiet);
        EXPECT_GE(engine::Time::Seconds() - start, quiet) << c.name;
        if (c.quietUntil >= 0.0) {
            RunUntil([&] { return IslandScene::Hurt(b); }, 1.0);
        } else {
            EXPECT_FALSE(IslandScene::Hurt(b)) << c.name;
        }
        engine::Destroy(a.GetObject());
        engine::Destroy(b.GetObject());
        t.RunFrames(1);
    }
}

// A soldier moves to the neighbouring unit tile nearest the contact, even when its own tile is
// nearer, and the battle counter counts its arrival; one without such a neighbour keeps its
// place.
TEST_F(BattleTest, TheBattleMovesSoldiersOneTileTowardsTheContact) {
    auto& b = Army(20, {100});  // outlasts every battle started against it here
    const struct {
        const char* name;
        Vec3 contact;  // relative to the soldier's tile
        bool towardsPlusZ;
    } cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        // Its own tile is nearest, and the two neighbours tie: the first side wins (+z).
        {"on its own tile", {0, 0, 0}, true},
    };
    float x = -10.0f;
    for (const auto& c : cases) {
        auto& a = scene.MakeArmy<FreeInputIslandSystem>(Vec3{x, 0, 10}, "EnemyIsland", {1}, 1,
                                                        Vec3{-2, 0, 0});
        auto& plusZ = scene.AddUnitsTile(a, Vec3{-2, 0, 2});
        auto& minusZ = scene.AddUnitsTile(a, Vec3{-2, 0, -2});
        x -= 10.0f;
        Unit& soldier = *a.Units[0];
        const Vec3 home = soldier.CurrentIsland->IslandPosition();
        a.StartBattle(engine::Ref<ControlSystem>{&b}, home + c.contact);
        EXPECT_EQ(soldier.CurrentIsland.Get(), c.towardsPlusZ ? &plusZ : &minusZ) << c.name;
        EXPECT_TRUE(soldier.isMoving()) << c.name;
        EXPECT_EQ(a.battleCounter, 0) << c.name;
        RunUntil([&] { return !soldier.isMoving(); }, 2.0);
        EXPECT_EQ(a.battleCounter, 1) << c.name;
        EXPECT_NEAR(soldier.GetTransform().LocalPosition().z, c.towardsPlusZ ? 2.0f : -2.0f,
                    0.85f)  // a slot corner plus its scatter
            << c.name;
    }

    // Alone on its tile: nowhere to go, nothing counted.
    auto& lone = Army(-20, {1});
    const Vec3 before = lone.Units[0]->GetTransform().LocalPosition();
    lone.StartBattle(engine::Ref<ControlSystem>{&b}, Vec3{0.0f});
    EXPECT_EQ(lone.Units[0]->GetTransform().LocalPosition(), before);
    EXPECT_FALSE(lone.Units[0]->isMoving());
    EXPECT_EQ(lone.battleCounter, 0);
}

// Every 3 seconds a group makes two attempts to move a soldier to a neighbouring unit tile with
// room; a soldier still walking is left alone, and a locked group makes none.
TEST_F(BattleTest, SoldiersShuffleBetweenNeighbouringTilesEveryThreeSeconds) {
    auto& a = Army(0, {1});
    Unit& soldier = *a.Units[0];
    Varn::IslandsNamespace::UnitsIsland* home = soldier.CurrentIsland.Get();
    auto& next = scene.AddUnitsTile(a, Vec3{-2, 0, 2});
    t.RunSeconds(2.9);
    EXPECT_EQ(soldier.CurrentIsland.Get(), home) << "the first round comes after 3 seconds";
    t.RunSeconds(0.2);
    EXPECT_EQ(soldier.CurrentIsland.Get(), &next)
        << "the round's second attempt leaves the walking soldier alone";
    EXPECT_TRUE(soldier.isMoving());
    t.RunSeconds(3.0);
    EXPECT_EQ(soldier.CurrentIsland.Get(), home);
    EXPECT_EQ(a.battleCounter, 0) << "only the battle's moves are counted";
    t.RunSeconds(1.0);
    a.Lock = true;
    t.RunSeconds(3.0);
    EXPECT_EQ(soldier.CurrentIsland.Get(), home);
    EXPECT_FALSE(soldier.isMoving());
}

// The winner unlocks before it shuffles its soldiers once more.
TEST_F(BattleTest, TheWinnerShufflesItsSoldiersWhenTheBattleEnds) {
    auto& a = Army(0, {1, 1, 1});
    Varn::IslandsNamespace::UnitsIsland* home = a.Units[0]->CurrentIsland.Get();
    scene.AddUnitsTile(a, Vec3{-2, 0, 2});  // the tile nearer the contact
    auto& b = Army(20, {0.05f});
    scene.Settle();
    engine::Ref<ControlSystem> loser{&b};
    Attack(a, b);
    for (auto& unit : a.Units) ASSERT_NE(unit->CurrentIsland.Get(), home);
    RunUntil([&] { return !loser; });
    int goingBack = 0;
    for (auto& unit : a.Units) goingBack += unit->CurrentIsland.Get() == home && unit->isMoving();
    EXPECT_GT(goingBack, 0);
}

}  // namespace

// The front end is told of every shot, from the shooter at its target, and of each death with
// the dead soldier's pose; the battle itself is the same whether anybody listens.
TEST_F(BattleTest, ShotsAndDeathsAreToldToTheFrontEnd) {
    engine::Effects::SetRecording(true);
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {1, 1, Power(3, 3)});
    scene.Settle();
    engine::Ref<Unit> doomed = b.Units[2];
    const Vec3 doomedAt = doomed->GetTransform().Position();
    const engine::Color doomedSkin = doomed->bodyRenderer->material->GetColor();
    const std::vector<engine::Ref<Unit>> targets = b.Units;
    Attack(a, b);
    RunUntil([&] { return b.Units.size() == 2; });

    // Whether `p` is by the chest of one of `units`.
    const auto byOneOf = [](const std::vector<engine::Ref<Unit>>& units, Vec3 p) {
        return std::any_of(units.begin(), units.end(), [&](const engine::Ref<Unit>& u) {
            return glm::length(p - u->GetTransform().Position() - Vec3{0, 0.6f, 0}) < 0.5f;
        });
    };
    const std::vector<engine::ShotEffect> shots = engine::Effects::Shots();
    // Each of the three fired once when it took aim, before the first volley.
    ASSERT_GE(shots.size(), 3u);
    for (const engine::ShotEffect& shot : shots) {
        EXPECT_TRUE(byOneOf(a.Units, shot.from)) << shot.from.x << " " << shot.from.z;
        EXPECT_TRUE(byOneOf(targets, shot.to)) << shot.to.x << " " << shot.to.z;
    }
    const std::vector<engine::FallEffect> falls = engine::Effects::Falls();
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_LT(glm::length(falls[0].pivot - doomedAt), 0.5f);
    EXPECT_EQ(falls[0].skin.ToHex(), doomedSkin.ToHex());
    EXPECT_NEAR(glm::length(falls[0].axis), 1.0f, 1e-4f);
    EXPECT_NEAR(falls[0].at, t.world.Seconds(), 0.15);
}

TEST_F(BattleTest, NothingIsKeptForTheLookUnlessAFrontEndAsks) {
    auto& a = Army(0, {1, 1, 1});
    auto& b = Army(20, {1, Power(3, 2)});
    scene.Settle();
    Attack(a, b);
    RunUntil([&] { return b.Units.size() == 1; });
    EXPECT_TRUE(engine::Effects::Shots().empty());
    EXPECT_TRUE(engine::Effects::Falls().empty());
}
