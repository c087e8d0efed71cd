#include "sim/GreedyBot.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

#include <string>

#include "sim/CarefulBot.h"
#include "sim/IdleBot.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using sim::GreedyBot;
using sim::SimView;

// The own group: one tile at the middle with a strength of 100.
SimView Alone() {
    SimView v;
    v.ownTiles = {Vec3{0.0f}};
    v.ownUnits = 10;
    v.ownStrength = 100.0f;
    v.areaSize = 30.0f;
    return v;
}

SimView::Group EnemyAt(Vec3 at, float strength, int units = 5) {
    SimView::Group g;
    g.tiles = {at};
    g.units = units;
    g.strength = strength;
    g.enemy = true;
    return g;
}

struct SteerCase {
    std::string name;
    SimView view;
    Vec2 expected;  // the direction the bot should take, roughly
};

class GreedySteer : public ::testing::TestWithParam<SteerCase> {};

TEST_P(GreedySteer, TakesTheExpectedCourse) {
    GreedyBot bot;
    const Vec2 d = bot.Steer(GetParam().view, 1.0);
    // A zero heading means the bot should not push at all. It is handled first because normalising
    // a zero vector below would divide by zero.
    if (glm::length(GetParam().expected) < 1e-4f) {
        EXPECT_LT(glm::length(d), 1e-4f);
        return;
    }
    ASSERT_GT(glm::length(d), 0.5f);
    // A dot product above 0.9 accepts headings up to about 25 degrees off.
    EXPECT_GT(glm::dot(glm::normalize(d), glm::normalize(GetParam().expected)), 0.9f)
        << d.x << ", " << d.y;
}

SteerCase FreeTileAhead() {
    SimView v = Alone();
    // World x and z become the heading's x and y, so the tile 4 away along z gives (0, 1) and the
    // one 10 away loses.
    v.freeTiles = {Vec3{10, 0, 0}, Vec3{0, 0, 4}};
    return {"ToTheNearestFreeTile", v, Vec2{0, 1}};
}
SteerCase WeakEnemy() {
    SimView v = Alone();
    v.freeTiles = {Vec3{0, 0, 12}};
    v.groups = {EnemyAt(Vec3{-6, 0, 0}, 50.0f)};
    return {"AttacksAWeakerEnemy", v, Vec2{-1, 0}};
}
SteerCase StrongEnemy() {
    SimView v = Alone();
    v.groups = {EnemyAt(Vec3{4, 0, 0}, 200.0f)};
    return {"FleesAStrongerEnemy", v, Vec2{-1, 0}};
}
SteerCase NearlyEven() {
    SimView v = Alone();
    // 90 is below the own 100, yet too close to attack: the enemy sits at -z and the bot should go
    // to +z.
    v.groups = {EnemyAt(Vec3{0, 0, -5}, 90.0f)};
    return {"AvoidsANearlyEvenFight", v, Vec2{0, 1}};
}
SteerCase GuardedTile() {
    SimView v = Alone();
    v.freeTiles = {Vec3{0, 0, 12}, Vec3{-10, 0, 0}};
    v.groups = {EnemyAt(Vec3{0, 0, 15}, 500.0f)};
    return {"SkipsATileBesideAStrongerEnemy", v, Vec2{-1, 0}};
}
SteerCase EmptyBoss() {
    SimView v = Alone();
    SimView::Group boss = EnemyAt(Vec3{8, 0, 0}, 0.0f, 0);
    boss.boss = true;
    v.groups = {boss};
    return {"RamsABossWithoutSoldiers", v, Vec2{1, 0}};
}
SteerCase Fighting() {
    // The same view gives (0, 1) when not fighting, so the zero heading can only come from this
    // flag.
    SimView v = FreeTileAhead().view;
    v.fighting = true;
    return {"LetsGoInABattle", v, Vec2{0.0f}};
}

INSTANTIATE_TEST_SUITE_P(Views, GreedySteer,
                         ::testing::Values(FreeTileAhead(), WeakEnemy(), StrongEnemy(),
                                           NearlyEven(), GuardedTile(), EmptyBoss(), Fighting()),
                         testing_support::CaseName{});

// A target that does not come closer is given up, and another one taken.
TEST(GreedyBot, GivesUpATargetItCannotReach) {
    GreedyBot bot;
    SimView v = Alone();
    v.freeTiles = {Vec3{0, 0, 6}, Vec3{-9, 0, 0}};
    EXPECT_GT(bot.Steer(v, 0.0).y, 0.9f);
    // The view never changes, so the distance to the nearer tile stays 6 and only the passed time
    // can end the pursuit.
    EXPECT_GT(bot.Steer(v, GreedyBot::kStuckAfter - 1.0).y, 0.9f);
    bot.Steer(v, GreedyBot::kStuckAfter + 1.0);
    // Past the limit, the tile 9 away on -x takes over. After StageStarted the nearer one is
    // expected again.
    EXPECT_LT(bot.Steer(v, GreedyBot::kStuckAfter + 1.5).x, -0.9f);
    bot.StageStarted();
    EXPECT_GT(bot.Steer(v, 30.0).y, 0.9f);
}

// A free tile to the west and a boss of `strength` to the east.
SimView TileBehindBossAhead(float strength) {
    SimView v = Alone();
    v.freeTiles = {Vec3{-8, 0, 0}};
    SimView::Group boss = EnemyAt(Vec3{12, 0, 0}, strength);
    boss.boss = true;
    v.groups = {boss};
    return v;
}

// A stronger boss: the careful bot keeps gathering away from it while there is something to
// gather and the boss has not waited long; then it goes for the boss and stays with it.
TEST(CarefulBot, GathersWhileTheBossIsStrongerThenTakesItOn) {
    using sim::CarefulBot;
    SimView v = TileBehindBossAhead(300.0f);

    CarefulBot bot;
    EXPECT_LT(bot.Steer(v, 10.0).x, -0.9f);
    EXPECT_LT(bot.Steer(v, 10.0 + CarefulBot::kPatience - 1.0).x, -0.9f);
    EXPECT_FALSE(bot.ChargingBoss());
    EXPECT_GT(bot.Steer(v, 10.0 + CarefulBot::kPatience).x, 0.9f);
    EXPECT_TRUE(bot.ChargingBoss());
    v.ownStrength = 10.0f;  // weaker still: no turning back now
    EXPECT_GT(bot.Steer(v, 10.0 + CarefulBot::kPatience + 1.0).x, 0.9f);
    // The next stage starts afresh.
    bot.StageStarted();
    EXPECT_FALSE(bot.ChargingBoss());
    EXPECT_LT(bot.Steer(v, 1.0).x, -0.9f);
}

TEST(CarefulBot, TakesOnABossItCanBeatOrWhenNothingIsLeftToGather) {
    using sim::CarefulBot;
    SimView v = TileBehindBossAhead(50.0f);
    CarefulBot beats;
    EXPECT_GT(beats.Steer(v, 1.0).x, 0.9f);

    v.groups[0].strength = 300.0f;
    v.freeTiles.clear();
    CarefulBot nothingLeft;
    nothingLeft.Steer(v, 1.0);  // finds nothing to gather
    EXPECT_TRUE(nothingLeft.ChargingBoss());
    EXPECT_GT(nothingLeft.Steer(v, 1.1).x, 0.9f);

    // A stronger enemy that is not the boss is still kept away from.
    v.groups[0].boss = false;
    v.groups[0].tiles = {Vec3{4, 0, 0}};
    CarefulBot wary;
    EXPECT_LT(wary.Steer(v, 100.0).x, -0.9f);
    EXPECT_FALSE(wary.ChargingBoss());
}

TEST(IdleBot, NeverSteers) {
    sim::IdleBot bot;
    EXPECT_EQ(bot.Steer(FreeTileAhead().view, 1.0), Vec2{0.0f});
}

}  // namespace
