/*
 * Checks when routines, which are coroutines owned by a behaviour, start, resume and end, and when
 * delayed calls fire. Small behaviours append a string at each step; a test starts their routines,
 * advances a TestWorld by a set number of frames, fixed steps or seconds, and compares the
 * recorded strings with the exact order expected. The first step of a routine is recorded during
 * StartRoutine itself, so expected lists begin with entries made before the world advances.
 * Several tests also check RoutineCount, as a routine that has ended must leave the world's list
 * too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/Time.h"
#include "support/TestWorld.h"

using engine::Routine;
using testing_support::TestWorld;

namespace {

// Records each step of its routines, so tests can see exactly when they resumed.
class Stepper : public engine::Behaviour {
  public:
    std::vector<std::string> steps;
    bool flag = false;

    Routine Seconds(float s) {
        steps.push_back("start");
        co_await engine::WaitSeconds(s);
        steps.push_back("after");
    }
    Routine Until() {
        steps.push_back("start");
        // The condition captures only a pointer, as WaitUntil refuses captures that need a
        // destructor.
        co_await engine::WaitUntil([this] {
            steps.push_back("test");
            return flag;
        });
        steps.push_back("after");
    }
    // The name is taken by value so that it is copied into the coroutine's frame; a reference to
    // the caller's temporary would dangle after the first wait.
    Routine Counting(std::string name) {
        for (int i = 0;; ++i) {
            steps.push_back(name + std::to_string(i));
            co_await engine::WaitNextFrame();
        }
    }
    Routine StopsAll() {
        steps.push_back("stopper");
        co_await engine::WaitNextFrame();
        // Stopping does not unwind the running body: it goes on to its next co_await and is never
        // resumed from there.
        StopAllRoutines();
        steps.push_back("stopper continues to its wait");
        co_await engine::WaitNextFrame();
        steps.push_back("never");
    }
    Routine Fixed() {
        for (;;) {
            co_await engine::WaitFixedStep();
            steps.push_back("fixed");
        }
    }
    Routine EndOfFrame() {
        co_await engine::WaitEndOfFrame();
        steps.push_back("end of frame " + std::to_string(engine::Time::FrameCount()));
    }
};

// The world is declared first because the initializer of s uses it. The reference stays valid only
// while the world keeps the object.
struct RoutineTest : ::testing::Test {
    TestWorld t;
    Stepper& s = t.Create("stepper").AddBehaviour<Stepper>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    s.StartRoutine(s.Seconds(1.0f));
    EXPECT_EQ(s.steps, (std::vector<std::string>{"start"}));
}

// The two seconds at scale 0 must not count towards the 0.5 wait. After that, 0.4 seconds is still
// short of it and 0.55 is past it, which leaves room for the length of a frame.
TEST_F(RoutineTest, WaitSecondsUsesGameTimeAndStopsWhileTimeScaleIsZero) {
    s.StartRoutine(s.Seconds(0.5f));
    t.world.SetTimeScale(0.0f);
    t.RunSeconds(2.0);
    EXPECT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(t.world.FixedStepCount(), 0u) << "no fixed step may run at time scale 0";

    t.world.SetTimeScale(1.0f);
    t.RunSeconds(0.4);
    EXPECT_EQ(s.steps.size(), 1u);
    t.RunSeconds(0.15);
    EXPECT_EQ(s.steps.back(), "after");
}

// Four frames give four tests: one, then two with the flag still false, then one that passes.
// "after" follows in the same frame as the passing test.
TEST_F(RoutineTest, ConditionIsFirstTestedOnTheNextFrameThenOncePerFrame) {
    s.StartRoutine(s.Until());
    EXPECT_EQ(s.steps, (std::vector<std::string>{"start"}));
    t.RunFrames(1);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"start", "test"}));
    t.RunFrames(2);
    s.flag = true;
    t.RunFrames(1);
    EXPECT_EQ(s.steps,
              (std::vector<std::string>{"start", "test", "test", "test", "test", "after"}));
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideEndsThemAllWithoutAnotherStep) {
    s.StartRoutine(s.Counting("a"));
    s.StartRoutine(s.StopsAll());
    t.RunFrames(1);  // a1, then the stopper stops everything
    t.RunFrames(3);
    EXPECT_EQ(s.steps,
              (std::vector<std::string>{"a0", "stopper", "a1", "stopper continues to its wait"}));
    EXPECT_EQ(t.world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    s.StartRoutine(s.Counting("a"));
    t.RunFrames(1);
    s.GetObject().SetActive(false);
    // Reactivating must not revive the routine, so no "a2" appears in the three frames that
    // follow.
    s.GetObject().SetActive(true);
    t.RunFrames(3);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"a0", "a1"}));
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheChildsRoutines) {
    engine::SceneObject& parent = t.Create("parent");
    s.GetTransform().SetParent(&parent.GetTransform());
    s.StartRoutine(s.Counting("a"));
    // Only the parent is switched off; the child's own active flag is not touched, yet its routine
    // must end as well.
    parent.SetActive(false);
    t.RunFrames(2);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"a0"}));
}

// The argument s.Counting("a") is evaluated before StartRoutine can refuse it. No step is recorded
// even so, because the coroutine is created suspended and its body runs only once it is accepted.
TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectStartsNothingAndLogs) {
    s.GetObject().SetActive(false);
    s.StartRoutine(s.Counting("a"));
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(t.log.Count("StartRoutine"), 1u);
}

TEST_F(RoutineTest, FixedStepWaitsResumeOncePerFixedStep) {
    // The body waits before it records anything, so the start adds no entry and three fixed steps
    // give exactly three.
    s.StartRoutine(s.Fixed());
    t.RunFixedSteps(3);
    EXPECT_EQ(s.steps.size(), 3u);
}

TEST_F(RoutineTest, EndOfFrameResumesAtTheEndOfTheSameFrame) {
    t.RunFrames(1);
    s.StartRoutine(s.EndOfFrame());
    t.RunFrames(1);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"end of frame 2"}));
}

// Records when the frame of its routine is freed: the routine's local dies with the frame.
struct FrameGuard {
    std::vector<std::string>* steps;
    ~FrameGuard() { steps->push_back("frame freed"); }
};

// A routine whose condition ends the routine itself, in one of three ways. The steps live
// outside, as a destroyed ender is released at the end of the frame.
class SelfEnder : public engine::Behaviour {
  public:
    enum class How { StopAll, Deactivate, Destroy };
    How how = How::StopAll;
    std::vector<std::string>* steps = nullptr;

    // The condition lives in the coroutine's frame and still reads its captured pointer after
    // ending the routine, so the frame must outlast the call. Hence "condition returns" has to
    // come before "frame freed".
    Routine WaitsOnItsEnd() {
        FrameGuard guard{steps};
        co_await engine::WaitUntil([this] {
            switch (how) {
                case How::StopAll:
                    StopAllRoutines();
                    break;
                case How::Deactivate:
                    GetObject().SetActive(false);
                    break;
                case How::Destroy:
                    engine::Destroy(GetObject());
                    break;
            }
            steps->push_back("condition returns");
            // Returning true shows that even a condition that is met does not resume a routine
            // that was ended while testing it.
            return true;
        });
        steps->push_back("never");
    }
};

TEST(RoutineCondition, EndingItsOwnRoutineEndsItAtTheWaitAndFreesItAfterwards) {
    const std::pair<SelfEnder::How, const char*> cases[] = {
        {SelfEnder::How::StopAll, "stop all"},
        {SelfEnder::How::Deactivate, "deactivate"},
        {SelfEnder::How::Destroy, "destroy"}};
    for (auto [how, name] : cases) {
        // Declared before the world so that it outlives it: the guard writes here whenever the
        // frame is freed, at the latest when the world goes.
        std::vector<std::string> steps;
        TestWorld t;
        SelfEnder& s = t.Create("ender").AddBehaviour<SelfEnder>();
        s.how = how;
        s.steps = &steps;
        s.StartRoutine(s.WaitsOnItsEnd());
        t.RunFrames(3);
        EXPECT_EQ(steps, (std::vector<std::string>{"condition returns", "frame freed"})) << name;
        EXPECT_EQ(t.world.RoutineCount(), 0u);
    }
}

// Whether WaitUntil takes this condition: it is checked when the routine is compiled.
template <class F>
constexpr bool WaitUntilTakes(const F&) {
    // Because F is a template parameter, a refused condition makes the requires-expression false
    // instead of stopping the build. Nothing is called; only the types are examined.
    return requires(F f) {
        engine::WaitUntil(std::move(f));
    };
}

TEST(RoutineCondition, OnlyTriviallyDestructibleConditionsAreTaken) {
    const engine::Ref<engine::SceneObject> ref;
    const std::string name = "tile";
    const std::vector<int> list{1};
    // Accepting this capture also requires Ref to be trivially destructible, unlike the string,
    // vector and std::function below.
    EXPECT_TRUE(WaitUntilTakes([ref, n = 2] { return !ref && n > 0; }));
    EXPECT_FALSE(WaitUntilTakes([name] { return name.empty(); }));
    EXPECT_FALSE(WaitUntilTakes([list] { return list.empty(); }));
    EXPECT_FALSE(WaitUntilTakes(std::function<bool()>{[] { return true; }}));
}

// Routines of several behaviours writing to one log, to see the order of a pass.
class Logger : public engine::Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    Logger* other = nullptr;

    Routine FixedThenFrames(std::string name) {
        co_await engine::WaitFixedStep();
        log->push_back(name + " fixed");
        for (;;) {
            co_await engine::WaitNextFrame();
            log->push_back(name);
        }
    }
    Routine EndOfFrameThenSeconds(std::string name) {
        co_await engine::WaitEndOfFrame();
        log->push_back(name + " end of frame");
        for (;;) {
            co_await engine::WaitSeconds(0.0f);
            log->push_back(name);
        }
    }
    Routine Frames(std::string name) {
        for (int i = 0;; ++i) {
            log->push_back(name + std::to_string(i));
            co_await engine::WaitNextFrame();
        }
    }
    // Starts a routine on `other` on its second step, then stops `other`'s on its third.
    Routine StartsThenStops() {
        log->push_back("starter");
        co_await engine::WaitNextFrame();
        other->StartRoutine(other->Frames("started"));
        co_await engine::WaitNextFrame();
        other->StopAllRoutines();
        log->push_back("stopped the other");
    }
};

// Members are initialized in the order declared: Make needs both the world and the log, and
// creating a, b and c in turn fixes the creation order that the tests rely on.
struct RoutineOrderTest : ::testing::Test {
    TestWorld t;
    std::vector<std::string> log;
    Logger& a = Make("a");
    Logger& b = Make("b");
    Logger& c = Make("c");
    Logger& Make(const char* name) {
        Logger& l = t.Create(name).AddBehaviour<Logger>();
        l.log = &log;
        return l;
    }
    // A frame as long as one fixed step lets fixed-step waits and frame waits advance together.
    void SetUp() override { t.world.SetFrameLength(t.world.FixedDeltaTime()); }
};

// During the first frame the three routines move from different waits to waits that all fall due
// in the second. "b2" is the third entry of b: b0 at the start and b1 in the cleared frame.
TEST_F(RoutineOrderTest, APassResumesInCreationOrderWhateverEachWaitedForBefore) {
    a.StartRoutine(a.FixedThenFrames("a"));
    b.StartRoutine(b.Frames("b"));
    c.StartRoutine(c.EndOfFrameThenSeconds("c"));
    t.RunFrames(1);
    log.clear();
    t.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b2", "c"}));
}

TEST_F(RoutineOrderTest, ARoutineStartedOrStoppedInAPassDoesNotRunInItAgain) {
    a.other = &c;
    a.StartRoutine(a.StartsThenStops());
    b.StartRoutine(b.Frames("b"));
    t.RunFrames(3);
    // The routine started in the first frame's pass waits for the next, where the stop comes
    // before its turn: it never takes a second step.
    EXPECT_EQ(log, (std::vector<std::string>{"starter", "b0", "started0", "b1", "stopped the other",
                                             "b2", "b3"}));
    // Only b's endless routine is left: the starter ran to its end and the one on c was stopped.
    EXPECT_EQ(t.world.RoutineCount(), 1u);
}

// Starts routines as it dies: ending a routine may grow the list it sits in.
struct StartsOnDestruction {
    Logger* target;
    ~StartsOnDestruction() {
        // Each start records "late0" at once, so the log counts the starts. They belong to the
        // target, so stopping the dying behaviour's routines does not end them.
        for (int i = 0; i < 64; ++i) target->StartRoutine(target->Frames("late"));
    }
};

class Dying : public engine::Behaviour {
  public:
    Logger* target = nullptr;
    Routine Waits() {
        StartsOnDestruction guard{target};
        co_await engine::WaitNextFrame();
        co_await engine::WaitNextFrame();
    }
};

// Each end of the dying routine adds 64 routines to a while its own leaves the list: 64 after the
// stop, 128 after the second run. Later steps record "late1" and so on, so counting "late0" counts
// starts only.
TEST_F(RoutineOrderTest, ARoutineWhoseEndStartsOthersEndsCleanly) {
    Dying& dying = t.Create("dying").AddBehaviour<Dying>();
    dying.target = &a;
    dying.StartRoutine(dying.Waits());
    dying.StopAllRoutines();  // ended from outside a pass
    EXPECT_EQ(t.world.RoutineCount(), 64u);
    dying.StartRoutine(dying.Waits());
    // Two frames, one for each wait in the body; the guard is destroyed as the body finishes.
    t.RunFrames(2);  // ended by its last step, inside a pass
    EXPECT_EQ(t.world.RoutineCount(), 128u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late0"), 128);
}

class Caller : public engine::Behaviour {
  public:
    std::vector<double> calls;
    // Schedules both calls in the first frame, so nothing is pending until one frame has run. The
    // cancelled call would record -1, which no clock reading here can equal.
    void OnFirstFrame() override {
        Invoke("Tick", 0.5f, [this] { calls.push_back(engine::Time::Seconds()); });
        Invoke("Cancelled", 0.2f, [this] { calls.push_back(-1); });
        CancelInvoke("Cancelled");
    }
};

// With a delay of 0.5, the call is still due after 0.45 seconds and has run after 0.55. The lower
// bound on the recorded time checks that it did not come early.
TEST(DelayedCall, RunsAfterItsDelayInGameTimeUnlessCancelledOrDestroyed) {
    TestWorld t;
    Caller& c = t.Create("caller").AddBehaviour<Caller>();
    t.RunFrames(1);
    EXPECT_TRUE(c.IsInvoking("Tick"));
    EXPECT_FALSE(c.IsInvoking("Cancelled"));
    t.RunSeconds(0.45);
    EXPECT_TRUE(c.calls.empty());
    t.RunSeconds(0.1);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_GE(c.calls[0], 0.5);

    Caller& d = t.Create("doomed").AddBehaviour<Caller>();
    t.RunFrames(1);
    engine::Destroy(d.GetObject());
    t.RunSeconds(1.0);  // d is released; its call must not run on freed memory (asan)
    // Still one entry after a further second: the call of c fires once and does not repeat.
    EXPECT_EQ(c.calls.size(), 1u);
}

}  // namespace
