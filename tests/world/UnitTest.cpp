/*
 * Checks units on their own and inside a group: health and its bar, paint, walking, shooting, and
 * the turret gunner that never leaves its place. Most tests take a soldier that has passed its
 * first frame, because that is when health is filled up. Walks and shots run as routines that
 * start inside the call, so some finish before it returns, and the tests pin down what is already
 * set when the callback runs. Expected distances follow from a walking speed of 3 per second, or
 * 0.06 per fixed step.
 */
#include <gtest/gtest.h>

#include "engine/look/TextLabel3D.h"
#include "engine/world/Time.h"
#include "islands/IslandSystem.h"
#include "support/IslandScene.h"
#include "world/TurrelIsland.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::IslandSystem;
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::TurrelIsland;
using Varn::IslandsNamespace::UnitsIsland;
using Varn::UnitNamespace::Damageable;
using Varn::UnitNamespace::StaticUnit;
using Varn::UnitNamespace::Unit;

namespace {

struct UnitTest : testing_support::IslandSceneTest {
    // A drowning soldier of the game's template (3 health), past its first frame.
    Unit& Soldier(const Vec3& position = Vec3{0.0f}) {
        Unit& unit = scene.DrowningUnit(position);
        t.RunFrames(1);
        return unit;
    }
};

// The hits are dealt in order to a soldier with 3 health; health is what should remain. For {2, 2,
// 2} it goes 3, 1, 0, 0.
struct HitCase {
    std::vector<float> hits;
    float health;
};

TEST_F(UnitTest, HitsNeverTakeHealthBelowZeroAndTheBarFollows) {
    const HitCase cases[] = {
        {{1.0f}, 2.0f}, {{1.0f, 0.5f}, 1.5f}, {{3.0f}, 0.0f}, {{5.0f}, 0.0f}, {{2, 2, 2}, 0.0f}};
    for (const HitCase& c : cases) {
        Unit& unit = Soldier();
        engine::MeshRenderer& bar = *unit.meshRenderer;
        EXPECT_FLOAT_EQ(unit.CurrentHealth(), 3.0f) << "full health from the first frame";
        EXPECT_FLOAT_EQ(bar.GetFloat("_Fill", -1.0f), 1.0f);
        // An unrelated value on the same renderer, there to show that updating _Fill does not wipe
        // what others have set.
        bar.SetFloat("_Glow", 0.25f);
        // Other renderers may use this material too, so the fill has to be a value of this
        // renderer alone.
        const engine::Material* shared = bar.material;

        for (float power : c.hits) unit.Hit(power);
        EXPECT_EQ(unit.CurrentHealth(), c.health) << c.hits.size() << " hits";
        EXPECT_FLOAT_EQ(bar.GetFloat("_Fill", -1.0f), c.health / 3.0f) << c.hits.size();
        EXPECT_FLOAT_EQ(bar.GetFloat("_Glow"), 0.25f) << "the bar's other values are kept";
        EXPECT_EQ(bar.material, shared) << "the shared material is never changed";

        unit.SetToMaxHealty();
        EXPECT_FLOAT_EQ(unit.CurrentHealth(), 3.0f);
        EXPECT_FLOAT_EQ(bar.GetFloat("_Fill", -1.0f), 1.0f);
    }
}

TEST_F(UnitTest, HealthWithoutAHealthBarStillCounts) {
    engine::SceneObject& o = t.Create("target");
    // No bar is linked, so Hit has to skip drawing and still count: 2 - 0.5 = 1.5, then 4 more
    // stops at 0.
    auto& target = o.AddBehaviour<Damageable>();
    target.maxHealth = 2.0f;
    t.RunFrames(1);
    target.Hit(0.5f);
    EXPECT_FLOAT_EQ(target.CurrentHealth(), 1.5f);
    target.Hit(4.0f);
    EXPECT_EQ(target.CurrentHealth(), 0.0f);
}

// A soldier authored without health shows an empty bar, never a fill of 0 / 0.
TEST_F(UnitTest, TheBarOfASoldierWithoutHealthIsEmpty) {
    Unit& unit = scene.DrowningUnit(Vec3{0.0f});
    // Set before the first frame, which fills health from maxHealth.
    unit.maxHealth = 0.0f;
    t.RunFrames(1);
    unit.Hit(1.0f);
    EXPECT_EQ(unit.CurrentHealth(), 0.0f);
    EXPECT_EQ(unit.meshRenderer->GetFloat("_Fill", -1.0f), 0.0f);
}

TEST_F(UnitTest, PaintNeedsBothRenderers) {
    const engine::Material* skin = LevelManager::GetColorUnit(2);
    const struct {
        const char* name;
        bool head, body;
    } cases[] = {{"both", true, true}, {"no head", false, true}, {"no body", true, false}};
    for (const auto& c : cases) {
        Unit& unit = Soldier();
        // Both renderers are taken before the links are cleared, so they can still be compared
        // when the unit no longer knows them.
        engine::MeshRenderer& head = *unit.headRenderer;
        engine::MeshRenderer& body = *unit.bodyRenderer;
        const engine::Material* before = body.material;
        if (!c.head) unit.headRenderer.Reset();
        if (!c.body) unit.bodyRenderer.Reset();
        unit.Paint(skin);
        // Paint is all or nothing: with one renderer missing the other keeps its material, so a
        // unit is never half painted.
        const engine::Material* expected = c.head && c.body ? skin : before;
        EXPECT_EQ(head.material, expected) << c.name;
        EXPECT_EQ(body.material, expected) << c.name;
    }
}

TEST_F(UnitTest, HealthRefreshesTheScoreOfTheGroupWhoseTileTheUnitStandsOn) {
    auto& group = scene.MakeGroup<IslandSystem>(Vec3{0.0f});
    auto& label = t.Create("score").AddBehaviour<engine::TextLabel3D>();
    group.ScoreText = &label;
    UnitsIsland& tile = scene.AddUnitsTile(group, Vec3{2, 0, 0});
    Unit& a = scene.AddUnit(group, tile, 3.0f);
    scene.AddUnit(group, tile, 3.0f);
    t.RunFrames(1);
    EXPECT_EQ(label.text, "6");
    a.Hit(1.4f);
    // The score adds up the health of the units: 3 - 1.4 + 3 = 4.6.
    EXPECT_EQ(label.text, "5") << "4.6 rounds to 5";

    Unit& aboard = scene.DrowningUnit(Vec3{0, 0, 5});
    group.AddUnit(aboard);  // in the group, on no tile
    t.RunFrames(1);
    // A marker text, written after the frame has run, so that any later refresh of the score would
    // show.
    label.text = "unchanged";
    aboard.Hit(1.0f);
    EXPECT_EQ(label.text, "unchanged");
}

TEST_F(UnitTest, AWalkRunsAtThreePerSecondAndEndsExactlyOnItsTarget) {
    Unit& unit = Soldier();
    int finished = 0;
    unit.MoveUnit(Vec3{3, 0, 0}, nullptr, [&] { ++finished; });
    EXPECT_TRUE(unit.isMoving());
    EXPECT_TRUE(unit.UnitAnimator->GetBool("Run"));
    EXPECT_EQ(unit._lastPoint, (Vec3{3, 0, 0}));
    EXPECT_NEAR(glm::length(unit.UnitTransform->Forward() - Vec3{1, 0, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(unit.Position().x, 0.06f, 1e-5f) << "the first stride is made at once";
    // With the first stride that makes 49 x 0.06 = 2.94. One step earlier 0.12 was still left,
    // more than the 0.1 at which a walk ends.
    t.RunFixedSteps(48);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(unit.InCycle());
    EXPECT_NEAR(unit.Position().x, 2.94f, 1e-4f);
    t.RunFixedSteps(1);  // 0.06 away: within 0.1
    EXPECT_EQ(finished, 1);
    // Compared exactly: the last step puts the unit on the target instead of adding another
    // stride.
    EXPECT_EQ(unit.Position(), (Vec3{3, 0, 0}));
    EXPECT_FALSE(unit.isMoving());
    EXPECT_FALSE(unit.InCycle());
    EXPECT_FALSE(unit.UnitAnimator->GetBool("Run"));
}

TEST_F(UnitTest, AWalkTurnsTheUnitOnlyAboutTheVerticalAxis) {
    Unit& unit = Soldier(Vec3{1, 0, 1});
    // The target is 2 higher and 4 further along -z. The height must be left out of the turn, or
    // the unit would lean back.
    unit.MoveUnit(Vec3{1, 2, -3}, nullptr, {});
    const Vec3 e = unit.UnitTransform->EulerAngles();
    EXPECT_NEAR(glm::length(unit.UnitTransform->Forward() - Vec3{0, 0, -1}), 0.0f, 1e-5f);
    // An angle may come back as just under 360; the remainder brings it close to 0.
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0.0f, 1e-4f);
}

TEST_F(UnitTest, AWalkWithinATenthEndsBeforeMoveUnitReturnsAndOnlyThenSetsTheIsland) {
    auto& group = scene.MakeGroup<IslandSystem>(Vec3{0.0f});
    UnitsIsland& tile = scene.AddUnitsTile(group, Vec3{2, 0, 0});
    Unit& unit = Soldier(Vec3{1, 0, 1});
    // Off by 0.05 on both axes, about 0.071 in all, which is within the 0.1 that ends a walk.
    const Vec3 point{1.05f, 0, 1.05f};
    // Starts as true, so the check fails unless the callback ran and found no island set.
    bool islandSetAtFinish = true;
    int finished = 0;
    unit.MoveUnit(point, &tile, [&] {
        ++finished;
        islandSetAtFinish = static_cast<bool>(unit.CurrentIsland);
    });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(islandSetAtFinish);
    EXPECT_EQ(unit.CurrentIsland.Get(), &tile);
    EXPECT_EQ(unit.Position(), point);
    EXPECT_FALSE(unit.isMoving());
}

TEST_F(UnitTest, StopCutsAWalkShortOnItsTarget) {
    Unit& unit = Soldier();
    unit.MoveUnit(Vec3{0, 0, 3}, nullptr, {});
    // Eleven strides bring the unit to z = 0.66, so the jump to 3 by Stop is plain to see.
    t.RunFixedSteps(10);
    unit.StopAllRoutines();
    unit.Stop();
    EXPECT_EQ(unit.Position(), (Vec3{0, 0, 3}));
    EXPECT_FALSE(unit.isMoving());
    EXPECT_FALSE(unit.UnitAnimator->GetBool("Run"));
}

TEST_F(UnitTest, AUnitThatNeverWalkedSetsOffFromWhereItStandsWhenSentToTheFront) {
    auto& group = scene.MakeGroup<IslandSystem>(Vec3{5, 0, 5});
    UnitsIsland& back = scene.AddUnitsTile(group, Vec3{2, 0, 0});
    UnitsIsland& front = scene.AddUnitsTile(group, Vec3{4, 0, 0});
    Unit& unit = scene.AddUnit(group, back);  // seated in place, never walked
    const Vec3 stood = unit.Position();
    // Makes sure the unit stands well away from the world origin, so a walk that wrongly began at
    // zero could not pass.
    ASSERT_GT(glm::length(stood), 1.0f);
    group.SetUnitNearTo(front.IslandPosition());
    EXPECT_EQ(unit.CurrentIsland.Get(), &front);
    // The first stride is made inside the call, so up to 0.06 is expected, plus a little for
    // rounding.
    EXPECT_LE(glm::length(unit.Position() - stood), 0.06f + 1e-5f)
        << "one stride from where it stood, not from the group's origin";
    EXPECT_EQ(back.UnitCount(), 0);
    EXPECT_EQ(front.UnitCount(), 1);
}

// endsAfter and endsBefore enclose the moment, in seconds from the start, at which the shooting
// should end.
struct ShotCase {
    const char* name;
    const char* target;  // "survives", "dies", "destroyed", "dead"
    double endsAfter, endsBefore;
};

TEST_F(UnitTest, ShootingLastsSevenTenthsOrEndsAtTheFirstCheckAfterTheTargetIsGone) {
    // Frames of a tenth of a second: one wait per frame.
    t.world.SetFrameLength(0.1);
    const ShotCase cases[] = {
        {"a target that survives", "survives", 0.65, 0.75},
        {"a target killed at 0.4 s", "dies", 0.35, 0.45},
        {"a target destroyed at 0.4 s", "destroyed", 0.35, 0.45},
    };
    for (const ShotCase& c : cases) {
        Unit& shooter = Soldier(Vec3{0, 0, 0});
        Unit& target = Soldier(Vec3{0, 0, 4});
        const std::string kind = c.target;
        // Set on purpose so that Damage has to clear it: a unit cannot walk and shoot at once.
        shooter.SetisMoving(true);
        const double start = engine::Time::Seconds();
        // Stays negative if the callback never runs, which then fails the lower bound.
        double endedAt = -1.0;
        shooter.StartRoutine(shooter.Damage(&target, 0.7f, [&] {
            endedAt = engine::Time::Seconds() - start;
            // The animation has to be off before the callback, which may start the unit's next
            // action.
            EXPECT_FALSE(shooter.UnitAnimator->GetBool("Shoot")) << c.name;
        }));
        EXPECT_FALSE(shooter.isMoving()) << c.name;
        EXPECT_TRUE(shooter.UnitAnimator->GetBool("Shoot")) << c.name;
        EXPECT_NEAR(glm::length(shooter.UnitTransform->Forward() - Vec3{0, 0, 1}), 0.0f, 1e-5f);
        // After three frames the clock is at 0.3 s, so the check that finds the target gone comes
        // at 0.4 s.
        t.RunFrames(3);
        if (kind == "dies") target.Hit(10.0f);
        if (kind == "destroyed") engine::Destroy(target.GetObject());
        // Fifteen frames in all, well past the 0.7 s of the longest case.
        t.RunFrames(12);
        EXPECT_GT(endedAt, c.endsAfter) << c.name;
        EXPECT_LT(endedAt, c.endsBefore) << c.name;
    }
}

TEST_F(UnitTest, ShootingAtADeadTargetEndsBeforeDamageReturns) {
    Unit& shooter = Soldier();
    Unit& target = Soldier(Vec3{0, 0, 4});
    // Exactly the full health of 3. The target is checked before the first wait, so the callback
    // runs inside StartRoutine.
    target.Hit(3.0f);
    int ended = 0;
    shooter.StartRoutine(shooter.Damage(&target, 0.7f, [&] { ++ended; }));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(shooter.UnitAnimator->GetBool("Shoot"));
}

TEST_F(UnitTest, TheTurretGunnerNeverWalks) {
    auto& turret = *engine::Copy(scenes::Templates::TurretTile(), nullptr, Vec3{0, 0, 6})
                        .GetBehaviour<TurrelIsland>();
    StaticUnit& gunner = *turret.SelfUnit;
    t.RunFrames(1);
    const Vec3 stood = gunner.Position();
    const Vec3 last = gunner._lastPoint;
    const struct {
        const char* name;
        bool callback;
    } cases[] = {{"with a callback", true}, {"without one", false}};
    for (const auto& c : cases) {
        // Cleared for each case, so the check below sees the island set by this call and not by
        // the one before.
        gunner.CurrentIsland.Reset();
        int finished = 0;
        // Left empty in the second case: the gunner has to accept a missing callback.
        engine::Callback<> done;
        if (c.callback) done = [&] { ++finished; };
        gunner.MoveUnit(Vec3{5, 0, 5}, &turret, done);
        EXPECT_EQ(finished, c.callback ? 1 : 0) << c.name << ": called at once";
        // The island is still recorded although the gunner does not walk; only position,
        // _lastPoint and the moving flag stay as they were.
        EXPECT_EQ(gunner.CurrentIsland.Get(), &turret) << c.name;
        t.RunFixedSteps(10);
        EXPECT_EQ(gunner.Position(), stood) << c.name;
        EXPECT_EQ(gunner._lastPoint, last) << c.name;
        EXPECT_FALSE(gunner.isMoving()) << c.name;
    }
}

}  // namespace
