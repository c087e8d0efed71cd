/*
 * Runs an Animator inside a small test world and checks when a timed event fires, waits or is
 * lost. The fixture gives "Enter" one event at 0.4 s, which counts itself and deactivates its own
 * object. The tests set triggers, let world time pass and read the count.
 */
#include <gtest/gtest.h>

#include "engine/look/Animator.h"
#include "support/TestWorld.h"

using engine::Animator;

namespace {

// The design's case: an animation that deactivates its object 0.4 s after "Enter".
struct AnimatorFixture : ::testing::Test {
    // Declared first because the members below are made from it in declaration order.
    testing_support::TestWorld t;
    engine::SceneObject& panel = t.Create("Panel");
    Animator& animator = panel.AddBehaviour<Animator>();
    int fired = 0;

    void SetUp() override {
        animator.AddTimedEvent("Enter", 0.4f, [this] {
            ++fired;
            panel.SetActive(false);
        });
    }
};

}  // namespace

TEST_F(AnimatorFixture, TimedEventFiresAfterItsDelayInGameTime) {
    t.RunFrames(2);
    animator.SetTrigger("Enter");
    EXPECT_EQ(animator.Playing(), "Enter");
    EXPECT_FALSE(animator.IsTriggerSet("Enter"));  // used up by the animation
    // 0.35 s stops short of the 0.4 s delay; the 0.1 s further on makes 0.45 s, just past it.
    t.RunSeconds(0.35);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(panel.ActiveSelf());
    t.RunSeconds(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(panel.ActiveSelf());
    panel.SetActive(true);
    t.RunSeconds(1.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(AnimatorFixture, TimedEventWaitsWhileTimeStandsStill) {
    animator.SetTrigger("Enter");
    t.world.SetTimeScale(0.0f);
    t.RunSeconds(2.0);
    EXPECT_EQ(fired, 0);
    t.world.SetTimeScale(1.0f);
    t.RunSeconds(0.45);
    EXPECT_EQ(fired, 1);
}

TEST_F(AnimatorFixture, TimedEventIsDroppedWithItsObject) {
    animator.SetTrigger("Enter");
    t.RunSeconds(0.2);
    engine::Destroy(panel);
    // Only the counter is read from here on, because it belongs to the fixture and outlives the
    // destroyed object.
    t.RunSeconds(1.0);
    EXPECT_EQ(fired, 0);
}

TEST_F(AnimatorFixture, DeactivatingEndsTheAnimation) {
    animator.SetTrigger("Enter");
    panel.SetActive(false);
    panel.SetActive(true);
    t.RunSeconds(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(animator.Playing(), "");
}

TEST_F(AnimatorFixture, AnotherTriggerEndsThePendingEvents) {
    int exits = 0;
    animator.AddTimedEvent("Exit", 0.2f, [&] { ++exits; });
    animator.SetTrigger("Enter");
    t.RunSeconds(0.1);
    animator.SetTrigger("Exit");
    // "Enter" still had 0.3 s to go when "Exit" replaced it, so a full second would show its event
    // if it were still pending.
    t.RunSeconds(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(exits, 1);
}

TEST_F(AnimatorFixture, TriggerSetWhileInactivePlaysOnActivation) {
    panel.SetActive(false);
    animator.SetTrigger("Enter");
    t.RunSeconds(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(animator.IsTriggerSet("Enter"));
    panel.SetActive(true);
    t.RunSeconds(0.45);
    EXPECT_EQ(fired, 1);
}

TEST_F(AnimatorFixture, ParametersWithoutAnimationStayAsSet) {
    EXPECT_FALSE(animator.GetBool("Walk"));
    animator.SetBool("Walk", true);
    EXPECT_TRUE(animator.GetBool("Walk"));
    // No event was added for "Hit", so nothing uses the trigger up and it stays set until it is
    // reset.
    animator.SetTrigger("Hit");
    EXPECT_TRUE(animator.IsTriggerSet("Hit"));
    animator.ResetTrigger("Hit");
    EXPECT_FALSE(animator.IsTriggerSet("Hit"));
}
