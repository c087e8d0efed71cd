/*
 * Checks the world's frame loop and what hangs on it: scene loads, the clock, fixed steps, random
 * draws and the hooks of behaviours. Tests step a TestWorld by hand and look at the counts and
 * times that result. Scenes, Time and Random are reached through static calls, so they report on
 * the world the test has set up.
 */
#include <gtest/gtest.h>

#include "engine/base/ClassState.h"
#include "engine/step/Collider.h"
#include "engine/world/Random.h"
#include "engine/world/Scenes.h"
#include "engine/world/Time.h"
#include "support/TestWorld.h"

using engine::Ref;
using testing_support::TestWorld;

namespace {

TEST(Scenes, LoadTakesEffectAtTheNextFrameAndKeepsMarkedObjects) {
    TestWorld t;
    int builds = 0;
    t.world.RegisterScene(1, [&](engine::World& w) {
        ++builds;
        w.CreateObject("scene object");
    });
    Ref<engine::SceneObject> kept{t.Create("kept")};
    // Without this mark the load would destroy the object, as it does the one named dropped.
    kept->KeepAcrossLoads();
    Ref<engine::SceneObject> dropped{t.Create("dropped")};

    engine::Scenes::Load(1);
    EXPECT_EQ(builds, 0) << "code after the call still runs in the old scene";
    EXPECT_TRUE(dropped);
    t.RunFrames(1);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine::Scenes::Active(), 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    // The kept object and the one the scene's builder made.
    EXPECT_EQ(t.world.ObjectCount(), 2u);
    EXPECT_NEAR(engine::Time::SecondsSinceSceneLoad(), 1.0 / 60.0, 1e-9);
}

int counter = 0;

TEST(ClassState, ResetPutsClassLevelStateBack) {
    engine::ClassState::Register("counter", [] { counter = 0; });
    counter = 5;
    engine::ClassState::ResetAll();
    EXPECT_EQ(counter, 0);
}

// A frame of 0.5 s is first cut to 0.1 and then halved to 0.05. Scaling first would give 0.25, cut
// to 0.1. At 0.02 s a step, 0.05 holds two fixed steps.
TEST(Time, DeltaTimeIsClampedThenScaled) {
    TestWorld t;
    t.world.SetTimeScale(0.5f);
    t.world.Step(0.5);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f);
    EXPECT_EQ(t.world.FixedStepCount(), 2u);
    EXPECT_NEAR(engine::Time::Seconds(), 0.05, 1e-6);
}

// Sets the time scale to 0 in its second fixed step, as a won stage's result screen does.
class Pauser : public engine::Behaviour {
  public:
    int steps = 0;
    void OnFixedStep() override {
        if (++steps == 2) engine::Time::SetTimeScale(0.0f);
    }
};

TEST(Time, ATimeScaleOfZeroSetInAFixedStepEndsTheFixedPhase) {
    TestWorld t;
    Pauser& p = t.Create("pauser").AddBehaviour<Pauser>();
    t.world.Step(0.1);  // five fixed steps' worth
    // The steps still due in this frame are dropped as soon as the scale is 0, not just those of
    // later frames.
    EXPECT_EQ(p.steps, 2);
    t.RunFrames(3);
    EXPECT_EQ(p.steps, 2);
}

TEST(Random, ValueReachesBothEndsAndRangesFollowTheirRules) {
    TestWorld t;
    auto& r = t.Random();
    // The script is used up in order, one draw a call: 0 and 1 for Value, 1 for Range(0, 4), 0 for
    // Range(2, 5), 0.9 for the empty range and 0.5 for the last, 2 + 0.5 * 2 = 3.
    r.Script({0.0f, 1.0f, 1.0f, 0.0f, 0.9f, 0.5f});
    EXPECT_EQ(engine::Random::Value(), 0.0f);
    EXPECT_EQ(engine::Random::Value(), 1.0f);
    EXPECT_EQ(engine::Random::Range(0, 4), 3) << "a unit draw of 1 stays below b";
    EXPECT_EQ(engine::Random::Range(2, 5), 2);
    EXPECT_EQ(engine::Random::Range(7, 7), 7);
    EXPECT_EQ(r.ScriptedLeft(), 1u) << "an empty range takes its draw too";
    EXPECT_FLOAT_EQ(engine::Random::Range(2.0f, 4.0f), 3.0f);

    EXPECT_EQ(engine::RandomSource::UnitFromDraw(0), 0.0f);
    // A float holds whole numbers exactly up to 2 to the 24th, so this draw can map to 1 without
    // rounding.
    EXPECT_EQ(engine::RandomSource::UnitFromDraw(1u << 24), 1.0f);
    for (int i = 0; i < 100'000; ++i) {
        const float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    for (int i = 0; i < 1000; ++i) EXPECT_LE(glm::length(engine::Random::InsideUnitCircle()), 1.0f);
}

// Two sources are stepped side by side, so a state shared between them would break the match.
TEST(Random, SameSeedSameDraws) {
    engine::RandomSource a{99}, b{99};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace

namespace {

// The world calls only the hooks a class overrides: one overridden two classes up, behind a
// class that adds nothing, is called like one of the class itself; a class without hooks
// still counts as created.
struct Hooked : engine::Behaviour {
    int frames = 0, lateFrames = 0, fixedSteps = 0, firstFrames = 0, contacts = 0;
    void OnFirstFrame() override { ++firstFrames; }
    void OnFrame() override { ++frames; }
    void OnLateFrame() override { ++lateFrames; }
    void OnFixedStep() override { ++fixedSteps; }
    void OnContactStay(engine::Collider&) override { ++contacts; }
};
// Adds nothing, so its hooks have to be found in Hooked, its base.
struct Plain : Hooked {};
struct Silent : engine::Behaviour {};

TEST(Hooks, AnOverrideInABaseClassIsCalledAndAClassWithoutHooksIsHarmless) {
    TestWorld t;
    engine::SceneObject& a = t.Create("a");
    auto& hooked = a.AddBehaviour<Plain>();
    a.AddBehaviour<Silent>();
    a.AddBehaviour<engine::Collider>();
    // Half a unit from the first object, near enough for the two colliders to overlap from the
    // first step on.
    engine::SceneObject& b = t.Create("b", engine::Vec3{0.5f, 0, 0});
    b.AddBehaviour<engine::Collider>();
    // A class that overrides no hook has an empty set of them, yet can still be added to an
    // object.
    EXPECT_EQ(engine::Behaviour::HooksOf<Silent>(), 0u);

    t.RunFixedSteps(3);
    EXPECT_EQ(hooked.firstFrames, 1);
    EXPECT_EQ(hooked.fixedSteps, 3);
    EXPECT_EQ(hooked.frames, 3);
    EXPECT_EQ(hooked.lateFrames, 3);
    EXPECT_EQ(hooked.contacts, 2) << "the first step of the overlap is an Enter";
}

}  // namespace
