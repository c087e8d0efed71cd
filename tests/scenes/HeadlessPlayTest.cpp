#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Joystick.h"
#include "engine/world/Time.h"
#include "screens/StartScreen.h"
#include "support/GameSceneWorld.h"
#include "world/GenericIsland.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::GameSceneWorld;

namespace {

// The nearest free tile or drowning soldier, or the middle when nothing is left.
Vec3 NearestPickup(const Vec3& from) {
    Vec3 best{0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const engine::SceneObject& o) {
        const Vec3 p = o.GetTransform().Position();
        const float d = glm::length(p - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    };
    for (auto* tile : engine::FindAll<Varn::IslandsNamespace::GenericIsland>())
        if (tile->GetObject().CompareTag("NeutralIsland")) consider(tile->GetObject());
    for (auto* unit : engine::FindAll<Varn::UnitNamespace::Unit>())
        if (unit->GetObject().CompareTag("NeutralUnit")) consider(unit->GetObject());
    return best;
}

// The shipped first stage, played the way a player would: the joystick steers the group to
// whatever free tile or soldier is nearest, until the countdown brings the boss in.
TEST(HeadlessPlay, TheFirstStagePlaysFromItsStartToTheBossWithoutALoggedError) {
    GameSceneWorld g;
    g.Load();
    g.Gen().screenStart->StartGame();  // the start screen's play button
    const int countdown = g.Gen().CurrentStage().TimeBeforeBoss;
    ASSERT_GT(countdown, 0);
    engine::Joystick& stick = *g.Player().PlayerJoystick;
    const size_t tilesAtStart = g.Player().Islands.size();
    const size_t unitsAtStart = g.Player().Units.size();

    const bool arrived = g.t.RunUntil(
        [&] {
            const Vec3 at = g.Player().GetTransform().Position();
            const Vec3 to = NearestPickup(at) - at;
            stick.SetDirection(glm::length(to) > 0.1f ? glm::normalize(engine::Vec2{to.x, to.z})
                                                      : engine::Vec2{0.0f});
            return g.t.log.Contains("Boss is Go!!!");
        },
        countdown + 5.0);
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(g.Gen().bossTimer->LocalScale().x, 0.0f, 0.05f);
    ASSERT_NE(g.Boss(), nullptr);
    EXPECT_TRUE(g.Gen().bossMarker->GetObject().ActiveSelf());
    EXPECT_FALSE(g.Player().Defeated());
    EXPECT_GT(g.Player().Islands.size(), tilesAtStart);
    EXPECT_GT(g.Player().Units.size(), unitsAtStart);
    for (const std::string& line : g.t.log.Lines())
        EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
}

// The stage is won in a real battle: the player steers into a boss whose soldiers are all
// but dead, the boss breaks up and the result screen plays the won sequence.
TEST(HeadlessPlay, ThePlayerSteersIntoAWeakBossAndTheBattleWinsTheStage) {
    GameSceneWorld g;
    g.Load();
    auto stage = GameSceneWorld::QuickStage();
    stage.Chests = 0;
    g.UseStage(stage);
    g.Manager().StartGame();
    Varn::IslandsNamespace::ControlSystem* boss = g.Boss();
    ASSERT_NE(boss, nullptr);
    engine::Ref<Varn::IslandsNamespace::ControlSystem> bossRef{boss};
    for (auto& unit : boss->Units) unit->maxHealth = 0.01f;
    g.t.RunFrames(2);
    for (auto& unit : boss->Units) unit->SetToMaxHealty();
    engine::Joystick& stick = *g.Player().PlayerJoystick;

    ASSERT_TRUE(g.t.RunUntil(
        [&] {
            if (bossRef) {
                const Vec3 to =
                    bossRef->GetTransform().Position() - g.Player().GetTransform().Position();
                stick.SetDirection(glm::normalize(engine::Vec2{to.x, to.z}));
            }
            return g.Menu().GetObject().ActiveSelf();
        },
        30.0));
    EXPECT_FALSE(bossRef) << "the beaten boss broke up";
    EXPECT_TRUE(g.Menu().Win);
    EXPECT_EQ(g.Menu().stage, 1);
    EXPECT_EQ(g.Menu().Title->text, "Stage clear!");
    ASSERT_TRUE(g.t.RunUntil([&] { return g.Menu().NextButton->Accepts(); }, 5.0));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(g.Player().Defeated());
    for (const std::string& line : g.t.log.Lines())
        EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
}

}  // namespace
