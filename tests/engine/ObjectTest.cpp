/*
 * Checks the life of scene objects: the order of behaviour hooks, deferred creation in templates
 * and scenes, destruction, routines, searches by type and transform chains. Most tests attach a
 * behaviour that writes each hook it gets as "object:hook" into a shared journal, then compare the
 * journal with the exact expected sequence. The world moves only when a test runs frames or fixed
 * steps, so the tests decide when destroyed objects are released. The transform tests read
 * positions and rotations directly instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/look/Camera.h"
#include "engine/look/MeshRenderer.h"
#include "support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Points at the running fixture's lines. Tests without that fixture leave it null, and hooks then
// write nothing.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal.
class Hooks : public engine::Behaviour {
  public:
    int value = 0;  // set by builders before creation hooks run
    void Note(const std::string& what) {
        if (journal) journal->push_back(GetObject().Name() + ":" + what);
    }
    void OnCreate() override { Note("create" + std::to_string(value)); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    // Never returns, so it leaves the world's routine count only when its object goes.
    engine::Routine Forever() {
        for (;;) {
            Note("routine");
            co_await engine::WaitNextFrame();
        }
    }
};

struct ObjectTest : ::testing::Test {
    std::vector<std::string> lines;
    TestWorld t;
    ObjectTest() { journal = &lines; }
    // This body runs before the members are destroyed, so a hook called while the world is torn
    // down finds no journal to write to.
    ~ObjectTest() override { journal = nullptr; }
};

// OnFirstFrame comes before the first fixed step, so a behaviour can prepare there what its
// OnFixedStep needs.
TEST_F(ObjectTest, HooksFollowTheFrameOrder) {
    t.Create("a").AddBehaviour<Hooks>();
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a:create0", "a:activate", "a:first", "a:fixed",
                                               "a:frame", "a:late"}));
}

TEST_F(ObjectTest, TemplateCreationHooksRunAfterTheWholeTreeIsBuiltWithItsFields) {
    engine::Template tmpl{"pair", [](SceneObject& root) {
                              // The value is set after AddBehaviour has returned, yet the journal
                              // shows create1: inside a builder the creation hooks wait until the
                              // builder is done.
                              root.AddBehaviour<Hooks>().value = 1;
                              SceneObject& child =
                                  root.GetWorld().CreateObject("child", &root.GetTransform());
                              child.AddBehaviour<Hooks>().value = 2;
                          }};
    SceneObject& copy = engine::Copy(tmpl, nullptr, Vec3{3, 0, 4});
    EXPECT_EQ(copy.GetTransform().Position(), (Vec3{3, 0, 4}));
    EXPECT_EQ(lines, (std::vector<std::string>{"pair:create1", "pair:activate", "child:create2",
                                               "child:activate"}));
}

TEST_F(ObjectTest, CreationHooksRunObjectByObjectInBuildOrderWhateverOrderBehavioursCameIn) {
    // The root's behaviour is added after its child's, in a template and in a scene.
    engine::Template tmpl{"root", [](SceneObject& root) {
                              SceneObject& child =
                                  root.GetWorld().CreateObject("child", &root.GetTransform());
                              child.AddBehaviour<Hooks>().value = 2;
                              root.AddBehaviour<Hooks>().value = 1;
                              // A second behaviour on the same object. Hooks are grouped by
                              // object, then follow the order of adding, so 2 and 3 both come
                              // after the root's 1.
                              child.AddBehaviour<Hooks>().value = 3;
                          }};
    engine::Copy(tmpl, nullptr, Vec3{0});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"root:create1", "root:activate", "child:create2",
                                        "child:activate", "child:create3", "child:activate"}));

    lines.clear();
    // A scene builder defers hooks as a template does: the first object goes first although its
    // behaviour was added last.
    t.world.RegisterScene(1, [](engine::World& w) {
        SceneObject& first = w.CreateObject("first");
        SceneObject& second = w.CreateObject("second");
        second.AddBehaviour<Hooks>();
        first.AddBehaviour<Hooks>();
    });
    t.world.LoadSceneNow(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"first:create0", "first:activate", "second:create0",
                                               "second:activate"}));
}

// Copies another template from its creation hook, then finishes the hook.
class Nester : public Hooks {
  public:
    // Replaces the base hook, so the journal gets the two nest lines instead of a create line.
    // Anything the inner copy writes at once falls between them.
    void OnCreate() override {
        Note("nest begins");
        engine::Copy(inner, &GetTransform(), Vec3{0});
        Note("nest ends");
    }
    static inline const engine::Template inner{
        "inner", [](SceneObject& root) { root.AddBehaviour<Hooks>(); }};
};

// Copying inside a hook must finish the inner tree only. If it ran all waiting hooks, "later"
// would be created before "outer:nest ends"; if it ran none, "inner" would come after it.
TEST_F(ObjectTest, ACopyMadeInACreationHookRunsItsHooksInsideTheCopyAndLeavesTheOuterBuildPending) {
    engine::Template outer{
        "outer", [](SceneObject& root) {
            root.AddBehaviour<Nester>();
            root.GetWorld().CreateObject("later", &root.GetTransform()).AddBehaviour<Hooks>();
        }};
    engine::Copy(outer, nullptr, Vec3{0});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "outer:nest begins", "inner:create0", "inner:activate", "outer:nest ends",
                         "outer:activate", "later:create0", "later:activate"}));
}

TEST_F(ObjectTest, InactiveObjectsGetNoHooksAndStartWhenActivated) {
    SceneObject& a = t.Create("a");
    a.SetActive(false);
    // Added while the object is off: OnCreate still runs, but OnActivate and OnFirstFrame wait for
    // the activation. OnCreate is not repeated then.
    a.AddBehaviour<Hooks>();
    t.RunFixedSteps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"a:create0"}));
    lines.clear();
    a.SetActive(true);
    t.RunFixedSteps(1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"a:activate", "a:first", "a:fixed", "a:frame", "a:late"}));
}

TEST_F(ObjectTest, DestroyedObjectAndChildrenReadAsNoneAtOnceAndRunNothingAgain) {
    SceneObject& parent = t.Create("parent");
    SceneObject& child = t.Create("child");
    SceneObject& detached = t.Create("detached");
    child.GetTransform().SetParent(&parent.GetTransform());
    detached.GetTransform().SetParent(&parent.GetTransform());
    Hooks& hooks = child.AddBehaviour<Hooks>();
    hooks.StartRoutine(hooks.Forever());
    Ref<Hooks> hooksRef{hooks};
    Ref<SceneObject> parentRef{parent};
    Ref<engine::Transform> childTransform{child.GetTransform()};
    Ref<SceneObject> detachedRef{detached};
    // Lets the routine reach its wait, so the destroy below has a suspended routine to drop.
    t.RunFrames(1);

    // Parenting is judged at the moment of the destroy: a child moved out just before it is not
    // taken along.
    detached.GetTransform().SetParent(nullptr);
    engine::Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(hooksRef);
    EXPECT_FALSE(childTransform);
    EXPECT_TRUE(detachedRef) << "a child detached before the destroy survives";

    // Drops whatever was written up to and including the destroy; only hooks or routine turns
    // after it would fail the test.
    lines.clear();
    t.RunFrames(3);
    EXPECT_TRUE(lines.empty());
    // The one object left is the detached child.
    EXPECT_EQ(t.world.ObjectCount(), 1u);
    EXPECT_EQ(t.world.RoutineCount(), 0u);
}

class SelfDestroyer : public engine::Behaviour {
  public:
    bool after = false;
    // Destroying the object does not cut the routine off: it runs on to its next wait, and only
    // the resumption after that is withheld.
    engine::Routine DestroyMyself() {
        co_await engine::WaitNextFrame();
        engine::Destroy(GetObject());
        after = GetObject().Destroyed();  // memory stays until the end of the frame
        co_await engine::WaitNextFrame();
        engine::Fatal("a destroyed object's routine resumed");
    }
};

TEST_F(ObjectTest, ARoutineCanDestroyItsOwnObjectAndEndsAtItsNextWait) {
    SelfDestroyer& s = t.Create("s").AddBehaviour<SelfDestroyer>();
    Ref<SelfDestroyer> ref{s};
    s.StartRoutine(s.DestroyMyself());
    // Enough frames for the second wait to come due, so a routine wrongly kept alive would reach
    // the Fatal call.
    t.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(t.world.ObjectCount(), 0u);
}

// Objects go in bursts over many frames, enough for the world's lists to close up more than
// once, with objects made in between: the survivors keep running in creation order, and every
// object still finds its own entry when it goes.
TEST_F(ObjectTest, ObjectsDestroyedInBurstsLeaveTheOthersRunningInCreationOrder) {
    // Kept in creation order throughout, since survivors are copied in order and new objects go to
    // the end. The final comparisons rest on this.
    std::vector<Ref<SceneObject>> alive;
    int made = 0;
    auto make = [&](int n) {
        for (int i = 0; i < n; ++i) {
            SceneObject& o = t.Create("o" + std::to_string(made++));
            o.AddBehaviour<Hooks>();
            // Each object has a child with its own behaviour, so one destroy removes two objects
            // and two behaviours from the world.
            t.world.CreateObject("child", &o.GetTransform()).AddBehaviour<Hooks>();
            alive.push_back(Ref<SceneObject>{o});
        }
    };
    make(40);
    t.RunFrames(1);
    // Each round keeps half, rounded down, and adds three: 40 becomes 23, 14, 10, 8, 7 and then 6.
    // With their children that makes 12 objects.
    for (int round = 0; round < 6; ++round) {
        // Every other survivor, then a few new ones.
        std::vector<Ref<SceneObject>> kept;
        for (size_t i = 0; i < alive.size(); ++i) {
            if (i % 2 == 0) {
                engine::Destroy(alive[i]);
            } else {
                kept.push_back(alive[i]);
            }
        }
        alive = kept;
        // Made before the frame runs, so the new objects join while the destroyed ones are still
        // waiting to be released.
        make(3);
        t.RunFrames(1);
    }
    ASSERT_EQ(alive.size(), 6u);
    EXPECT_EQ(t.world.ObjectCount(), 12u);
    std::vector<std::string> expected, found;
    for (const auto& o : alive) expected.push_back(o->Name());
    // Children are left out because they all bear the same name; the top objects' names are
    // unique.
    for (Hooks* h : engine::FindAll<Hooks>())
        if (!h->GetTransform().Parent()) found.push_back(h->GetObject().Name());
    EXPECT_EQ(found, expected);

    lines.clear();
    t.RunFixedSteps(1);
    std::vector<std::string> fixed;
    for (const std::string& line : lines)
        if (line.ends_with(":fixed") && !line.starts_with("child")) fixed.push_back(line);
    for (std::string& name : expected) name += ":fixed";
    EXPECT_EQ(fixed, expected);

    // A last sweep shows that the survivors can still be removed after all the moves within the
    // lists.
    for (const auto& o : alive) engine::Destroy(o);
    t.RunFrames(1);
    EXPECT_EQ(t.world.ObjectCount(), 0u);
    EXPECT_TRUE(engine::FindAll<Hooks>(true).empty());
}

TEST(Transform, SetParentKeepsTheWorldPositionAndTranslateUsesOwnAxes) {
    TestWorld t;
    SceneObject& parent = t.Create("parent", Vec3{10, 0, 0});
    // Turned 90 about y, the parent's forward axis lies along world +x, so the child 2 further
    // along x gets local z 2.
    parent.GetTransform().SetEulerAngles(Vec3{0, 90, 0});
    SceneObject& child = t.Create("child", Vec3{12, 0, 0});
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_NEAR(child.GetTransform().Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().LocalPosition().z, 2.0f, 1e-5f) << "heading 90 faces +x";

    parent.GetTransform().Translate(Vec3{0, 0, 1});  // forward, which is +x now
    EXPECT_NEAR(parent.GetTransform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().Position().x, 13.0f, 1e-5f);

    // While parented the child held a local turn of -90 to cancel the parent's; detaching has to
    // put its world heading back to 0.
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().x, 13.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().EulerAngles().y, 0.0f, 1e-3f) << "world rotation kept";
}

TEST(Transform, EulerAnglesRoundTripAndTurnZThenXThenY) {
    // Angles come back in the range 0 to 360: 270 and 350 must not return as -90 and -10.
    for (Vec3 e : {Vec3{0, 90, 0}, Vec3{30, 45, 10}, Vec3{0, 270, 0}, Vec3{350, 10, 5}}) {
        const Vec3 back = engine::ToEuler(engine::FromEuler(e));
        EXPECT_NEAR(back.x, e.x, 1e-3f);
        EXPECT_NEAR(back.y, e.y, 1e-3f);
        EXPECT_NEAR(back.z, e.z, 1e-3f);
    }
    // x first would tip the forward axis differently: (90, 90, 0) must point forward to -y.
    const Vec3 f = engine::FromEuler(Vec3{90, 90, 0}) * Vec3{0, 0, 1};
    // The turn about x takes forward from +z to -y, and the turn about y leaves that axis alone.
    // Turning about y first would give +x instead.
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
}

TEST(FindAll, WalksTheSceneSkippingInactiveUnlessAsked) {
    TestWorld t;
    t.Create("a").AddBehaviour<Hooks>();
    SceneObject& b = t.Create("b");
    b.AddBehaviour<Hooks>();
    b.SetActive(false);
    EXPECT_EQ(engine::FindAll<Hooks>().size(), 1u);
    EXPECT_EQ(engine::FindAll<Hooks>(true).size(), 2u);
    // Asking for the base class finds derived behaviours too.
    EXPECT_EQ(engine::FindAll<engine::Behaviour>(true).size(), 2u);
}

// A class listed by kind is found from its own list: it must find what a walk of the whole
// scene finds, subclasses included, in creation order, through deaths and reloads.
struct TintedRenderer : engine::MeshRenderer {};

// The slow reference for the kind's list: it takes all behaviours and keeps those that are a
// MeshRenderer or derive from it. The order is that of the walk, which the comparison also checks.
std::vector<engine::MeshRenderer*> WalkForRenderers(bool includeInactive) {
    std::vector<engine::MeshRenderer*> out;
    for (engine::Behaviour* b : engine::FindAll<engine::Behaviour>(includeInactive))
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(b)) out.push_back(r);
    return out;
}

TEST(FindAll, AKindsListFindsWhatAWalkFinds) {
    TestWorld t;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = t.Create("o" + std::to_string(i));
        // Four objects get the derived kind (0, 3, 6, 9) and six the plain one (0, 2, 4, 6, 8,
        // 10), ten renderers in all. Objects 0 and 6 carry both, so the order within one object
        // counts as well.
        if (i % 3 == 0) o.AddBehaviour<TintedRenderer>();
        if (i % 2 == 0) o.AddBehaviour<engine::MeshRenderer>();
        o.AddBehaviour<Hooks>();
        objects.push_back(&o);
    }
    objects[4]->SetActive(false);
    engine::Destroy(*objects[6]);
    engine::Destroy(*objects[9]);
    // Compared first while the two destroyed objects still await release, then again below once
    // they are gone.
    for (bool inactive : {false, true}) {
        EXPECT_EQ(engine::FindAll<engine::MeshRenderer>(inactive), WalkForRenderers(inactive));
    }
    t.RunFrames(2);  // the destroyed ones released
    EXPECT_EQ(engine::FindAll<engine::MeshRenderer>(true), WalkForRenderers(true));
    // Object 6 took two renderers with it and object 9 one. Object 4 is only inactive and still
    // counts here.
    EXPECT_EQ(engine::FindAll<engine::MeshRenderer>(true).size(), 10u - 3u);
    EXPECT_TRUE(engine::FindAll<engine::Camera>(true).empty());
}

}  // namespace

namespace {

// World values are kept between reads: after any kind of change to any transform of a chain,
// the deepest one reads what a chain built afresh with the same values reads.
struct ChainChange {
    // Also becomes the last part of the test's name, so it has to be unique among the cases and
    // made of letters, digits or underscores.
    const char* name;
    std::function<void(engine::Transform& top, engine::Transform& middle)> change;
};

class CachedWorldValues : public ::testing::TestWithParam<ChainChange> {};

TEST_P(CachedWorldValues, FollowEveryChangeAboveThem) {
    TestWorld t;
    // Builds top, middle and bottom, returns the bottom and hands out the other two through the
    // pointers. The middle's scale doubles the bottom's offset, which puts it at (2, 0, 2) in the
    // top's frame, so its world values depend on both transforms above it.
    auto build = [&](engine::Transform** top, engine::Transform** middle) {
        engine::SceneObject& a = t.Create("top", Vec3{3, 1, -2});
        a.GetTransform().SetLocalEulerAngles(Vec3{0, 30, 0});
        engine::SceneObject& b = t.world.CreateObject("middle", &a.GetTransform());
        b.GetTransform().SetLocalPosition(Vec3{2, 0, 0});
        b.GetTransform().SetLocalScale(Vec3{2.0f});
        engine::SceneObject& c = t.world.CreateObject("bottom", &b.GetTransform());
        c.GetTransform().SetLocalPosition(Vec3{0, 0, 1});
        *top = &a.GetTransform();
        *middle = &b.GetTransform();
        return &c.GetTransform();
    };
    engine::Transform *top, *middle, *freshTop, *freshMiddle;
    engine::Transform* bottom = build(&top, &middle);
    (void)bottom->Position();  // fills the caches
    (void)bottom->LossyScale();
    // Made after the reads above. A cached value that misses this change would show up as the old
    // position, rotation or scale.
    GetParam().change(*top, *middle);
    engine::Transform* fresh = build(&freshTop, &freshMiddle);
    // The same change on a chain whose bottom has not been read yet. Both chains go through the
    // same operations, so the results are compared exactly, without a tolerance.
    GetParam().change(*freshTop, *freshMiddle);
    EXPECT_EQ(bottom->Position(), fresh->Position());
    EXPECT_EQ(bottom->Rotation(), fresh->Rotation());
    EXPECT_EQ(bottom->LossyScale(), fresh->LossyScale());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CachedWorldValues,
    ::testing::Values(ChainChange{"TopMoves",
                                  [](auto& top, auto&) {
                                      // Changes only the top, two levels above the transform that
                                      // is read, so the news has to pass through the middle.
                                      top.SetPosition(Vec3{-5, 0, 7});
                                  }},
                      ChainChange{"TopTranslates",
                                  [](auto& top, auto&) {
                                      top.Translate(Vec3{1, 0, 1});
                                  }},
                      ChainChange{"TopTurns",
                                  [](auto& top, auto&) {
                                      top.Rotate(Vec3{0, 45, 0});
                                  }},
                      ChainChange{"TopLooks",
                                  [](auto& top, auto&) {
                                      top.LookAt(Vec3{9, 0, 9});
                                  }},
                      ChainChange{"TopScales",
                                  [](auto& top, auto&) { top.SetLocalScale(Vec3{0.5f}); }},
                      ChainChange{"MiddleMoves",
                                  [](auto&, auto& middle) {
                                      middle.SetLocalPosition(Vec3{0, 0, 4});
                                  }},
                      ChainChange{"MiddleTurns",
                                  [](auto&, auto& middle) {
                                      // Turns the middle without moving it; the bottom sits off
                                      // its centre, so both its position and its rotation change.
                                      middle.SetRotation(engine::FromEuler({0, 90, 0}));
                                  }},
                      ChainChange{"MiddleLeavesItsParent",
                                  [](auto&, auto& middle) { middle.SetParent(nullptr, true); }},
                      ChainChange{"MiddleLeavesAndReturns",
                                  [](auto& top, auto& middle) {
                                      // The middle ends under the parent it began with, so
                                      // comparing parents before and after would show nothing. The
                                      // bottom must still read what a fresh chain reads.
                                      middle.SetParent(nullptr, false);
                                      middle.SetParent(&top, false);
                                  }}),
    [](const ::testing::TestParamInfo<ChainChange>& tc) { return tc.param.name; });

}  // namespace
