#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/step/Broadphase.h"
#include "support/ContactLog.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

using Toucher = testing_support::ContactLog;

struct ContactTest : ::testing::Test {
    std::vector<std::string> lines;
    TestWorld t;
    ContactTest() { Toucher::lines = &lines; }
    ~ContactTest() override { Toucher::lines = nullptr; }

    SceneObject& Box(const std::string& name, Vec3 position, Vec3 size = Vec3{2, 1, 2}) {
        SceneObject& o = t.Create(name, position);
        o.AddBehaviour<engine::Collider>().size = size;
        o.AddBehaviour<Toucher>();
        return o;
    }
};

TEST_F(ContactTest, EnterOnTheFirstOverlappingStepThenStay) {
    Box("a", Vec3{0, 0, 0});
    SceneObject& b = Box("b", Vec3{5, 0, 0});
    auto& body = b.AddBehaviour<engine::Body>();
    body.SetVelocity(Vec3{-50, 0, 0});  // 1.0 per fixed step: overlaps from the 4th step on
    t.RunFixedSteps(3);
    EXPECT_TRUE(lines.empty()) << "faces that only touch (at step 3) do not count";
    t.RunFixedSteps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a", "a stay b", "b stay a"}));
}

// A tile of a moving group carries a body at rest: the group's motion must not walk it off
// its place in the group by the float noise of a world round trip every step.
TEST_F(ContactTest, ABodyAtRestKeepsItsPlaceUnderAMovingParent) {
    SceneObject& group = t.Create("group", Vec3{-30.3868f, 0, -16.9574f});
    SceneObject& tile = t.world.CreateObject("tile", &group.GetTransform());
    tile.GetTransform().SetLocalPosition(Vec3{-14, 0, 4});
    tile.AddBehaviour<engine::Body>();
    for (int i = 0; i < 500; ++i) {
        group.GetTransform().Translate(Vec3{0.0731f, 0, -0.0417f});
        t.RunFixedSteps(1);
    }
    EXPECT_EQ(tile.GetTransform().LocalPosition(), (Vec3{-14, 0, 4}));
}

// A resting collider's box is kept from step to step; every change that moves it is seen in
// the next step: its parent moved or scaled, its centre or size set, a collider released
// before it.
struct BoxChange {
    const char* name;
    std::function<void(SceneObject& parent, engine::Collider& b, TestWorld& t)> change;
};

class ContactAfterABoxChange : public ::testing::TestWithParam<BoxChange> {};

TEST_P(ContactAfterABoxChange, IsSeenInTheNextStep) {
    std::vector<std::string> lines;
    Toucher::lines = &lines;
    TestWorld t;
    SceneObject& a = t.Create("a", Vec3{0, 0, 0});
    a.AddBehaviour<engine::Collider>().size = Vec3{2, 1, 2};
    a.AddBehaviour<Toucher>();
    // Made before b, with a box of b's shape: released, it hands b its place in the list.
    SceneObject& early = t.Create("early", Vec3{50, 0, 50});
    early.AddBehaviour<engine::Collider>().size = Vec3{2, 1, 2};
    SceneObject& parent = t.Create("parent", Vec3{6, 0, 0});
    SceneObject& b = t.world.CreateObject("b", &parent.GetTransform());
    auto& collider = b.AddBehaviour<engine::Collider>();
    collider.size = Vec3{2, 1, 2};
    b.AddBehaviour<Toucher>();
    t.RunFixedSteps(1);
    early.GetTransform().SetPosition(Vec3{50, 0, 52});  // and a second version of its place
    t.RunFixedSteps(2);
    ASSERT_TRUE(lines.empty());
    GetParam().change(parent, collider, t);
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a"}));
    Toucher::lines = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContactAfterABoxChange,
    ::testing::Values(BoxChange{"ParentMoved",
                                [](SceneObject& p, engine::Collider&, TestWorld&) {
                                    p.GetTransform().SetPosition(Vec3{1, 0, 0});
                                }},
                      BoxChange{"ParentScaled",
                                [](SceneObject& p, engine::Collider&, TestWorld&) {
                                    p.GetTransform().SetLocalScale(Vec3{6, 1, 1});
                                }},
                      BoxChange{"CentreSet",
                                [](SceneObject&, engine::Collider& b, TestWorld&) {
                                    b.center = Vec3{-5, 0, 0};
                                }},
                      BoxChange{"SizeSet",
                                [](SceneObject&, engine::Collider& b, TestWorld&) {
                                    b.size = Vec3{11, 1, 2};
                                }},
                      BoxChange{"AnEarlierColliderReleasedAndTheParentMoved",
                                [](SceneObject& p, engine::Collider&, TestWorld& w) {
                                    for (auto* c : engine::FindAll<engine::Collider>())
                                        if (c->GetObject().Name() == "early")
                                            engine::Destroy(c->GetObject());
                                    w.RunFrames(1);
                                    p.GetTransform().SetPosition(Vec3{1, 0, 0});
                                }}),
    [](const ::testing::TestParamInfo<BoxChange>& tc) { return std::string(tc.param.name); });

TEST_F(ContactTest, DisabledCollidersAndInactiveObjectsGetNoContacts) {
    Box("a", Vec3{0, 0, 0});
    SceneObject& b = Box("b", Vec3{1, 0, 0});
    SceneObject& c = Box("c", Vec3{0, 0, 1});
    b.GetBehaviour<engine::Collider>()->enabled = false;
    c.SetActive(false);
    t.RunFixedSteps(2);
    EXPECT_TRUE(lines.empty());

    b.GetBehaviour<engine::Collider>()->enabled = true;
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a"}));
}

// The same whether the pairs are many for the colliders or few among many (each is ordered
// its own way): here alone, then among a hundred colliders that touch nothing.
TEST_F(ContactTest, PairsAreDispatchedInColliderCreationOrder) {
    for (const int loners : {0, 100}) {
        lines.clear();
        TestWorld world;
        auto box = [&](const std::string& name, Vec3 position) {
            SceneObject& o = world.Create(name, position);
            o.AddBehaviour<engine::Collider>().size = Vec3{2, 1, 2};
            o.AddBehaviour<Toucher>();
        };
        for (int k = 0; k < loners / 2; ++k) box("far", Vec3{10.0f + 4.0f * k, 0, 40});
        box("first", Vec3{0.5f, 0, 1});
        box("second", Vec3{0, 0, 0});
        for (int k = 0; k < loners / 2; ++k) box("far", Vec3{10.0f + 4.0f * k, 0, -40});
        box("third", Vec3{1, 0, 0});
        world.RunFixedSteps(1);
        EXPECT_EQ(lines, (std::vector<std::string>{"first enter second", "second enter first",
                                                   "first enter third", "third enter first",
                                                   "second enter third", "third enter second"}))
            << loners << " colliders that touch nothing";
    }
}

class Destroyer : public engine::Behaviour {
  public:
    void OnContactEnter(engine::Collider& other) override { engine::Destroy(other.GetObject()); }
};

TEST_F(ContactTest, AnObjectDestroyedByAContactGetsNoFurtherHooks) {
    SceneObject& a = Box("a", Vec3{0, 0, 0});
    a.AddBehaviour<Destroyer>();
    Box("b", Vec3{1, 0, 0});
    t.RunFixedSteps(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b"}));
    EXPECT_EQ(t.world.ObjectCount(), 1u);
}

// Calls `act` in its first fixed step.
class FirstStepAction : public engine::Behaviour {
  public:
    std::function<void()> act;
    void OnFixedStep() override {
        if (act) std::exchange(act, {})();
    }
};

// A side that appears in an overlap during a fixed step: made there, activated there, or with
// its behaviour enabled there. Its behaviours start after that step's contacts.
struct ContactJoinedInAFixedStep : ContactTest, ::testing::WithParamInterface<std::string> {};

TEST_P(ContactJoinedInAFixedStep, TheNewSideHearsEnterFirst) {
    Box("a", Vec3{0, 0, 0});
    auto& action = t.Create("action").AddBehaviour<FirstStepAction>();
    if (GetParam() == "made") {
        action.act = [this] { Box("c", Vec3{1, 0, 0}); };
    } else if (GetParam() == "activated") {
        SceneObject& c = Box("c", Vec3{1, 0, 0});
        c.SetActive(false);
        action.act = [&c] { c.SetActive(true); };
    } else {
        auto& toucher = *Box("c", Vec3{1, 0, 0}).GetBehaviour<Toucher>();
        toucher.enabled = false;
        action.act = [&toucher] { toucher.enabled = true; };
    }
    t.RunFixedSteps(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter c", "a stay c", "c enter a", "a stay c",
                                               "c stay a"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, ContactJoinedInAFixedStep,
                         ::testing::Values("made", "activated", "enabled"),
                         [](const auto& tc) { return tc.param; });

template <class Broadphase>
std::vector<std::pair<uint32_t, uint32_t>> SortedPairs(const std::vector<engine::Bounds>& boxes) {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    Broadphase{}.FindPairs(boxes, pairs);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The grid must find exactly what testing every pair finds, however the boxes are spread.
TEST(GridBroadphase, FindsExactlyThePairsThatAllPairsFinds) {
    engine::RandomSource random{7};
    for (int round = 0; round < 20; ++round) {
        std::vector<engine::Bounds> boxes;
        const int n = 50 + round * 20;
        const float area = round % 2 ? 20.0f : 200.0f;
        for (int i = 0; i < n; ++i) {
            // Snapped to a 0.5 lattice so that many boxes touch exactly.
            Vec3 c{std::round(random.Range(-area, area) * 2) / 2, 0,
                   std::round(random.Range(-area, area) * 2) / 2};
            Vec3 half{random.Range(0.5f, 2.0f), 0.5f, random.Range(0.5f, 2.0f)};
            if (i == 0) half.x = 40.0f;  // one long box across many cells
            boxes.push_back({c - half, c + half});
        }
        ASSERT_EQ(SortedPairs<engine::GridBroadphase>(boxes),
                  SortedPairs<engine::AllPairsBroadphase>(boxes))
            << "round " << round;
    }
}

// A broken box (a game bug) must not hide the contacts of the sound ones, nor break the grid.
TEST(GridBroadphase, BoxesOutsideTheGridAreStillTestedAgainstAll) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<engine::Bounds> odd = {
        {{-inf, 0, -1}, {inf, 1, 1}},                            // spans everything on x
        {{nan, 0, 0}, {1, 1, 1}},                                // not a number
        {{3e30f, 0, 3e30f}, {3e30f + 1e25f, 1, 3e30f + 1e25f}},  // absurdly far
        {{5, 0, 5}, {4, 1, 6}},                                  // inside out
    };
    for (size_t k = 0; k < odd.size(); ++k) {
        std::vector<engine::Bounds> boxes = {
            {{0, 0, 0}, {2, 1, 2}}, {{1, 0, 0}, {3, 1, 2}}, {{10, 0, 0}, {12, 1, 2}}};
        boxes.insert(boxes.begin() + 1, odd[k]);
        const auto grid = SortedPairs<engine::GridBroadphase>(boxes);
        EXPECT_EQ(grid, SortedPairs<engine::AllPairsBroadphase>(boxes)) << "odd box " << k;
        EXPECT_NE(std::find(grid.begin(), grid.end(), std::pair<uint32_t, uint32_t>{0, 2}),
                  grid.end())
            << "odd box " << k;
    }
}

}  // namespace

namespace {

// A body moves while it has a velocity, also after a rest, and a resting child of a moving
// group stays exactly where it was put in the group's frame.
TEST(Bodies, MoveWhileTheyHaveAVelocityAndRestExactly) {
    TestWorld t;
    engine::SceneObject& group = t.Create("group", Vec3{10.3f, 0, -4.7f});
    auto& groupBody = group.AddBehaviour<engine::Body>();
    engine::SceneObject& child = t.world.CreateObject("child", &group.GetTransform());
    child.GetTransform().SetLocalPosition(Vec3{2, 0, -2});
    child.AddBehaviour<engine::Body>();

    groupBody.SetVelocity(Vec3{1, 0, 0.5f});
    t.RunFixedSteps(50);
    EXPECT_NEAR(group.GetTransform().Position().x, 11.3f, 1e-4f);
    groupBody.SetVelocity(Vec3{0.0f});
    t.RunFixedSteps(5);
    const Vec3 resting = group.GetTransform().Position();
    t.RunFixedSteps(5);
    EXPECT_EQ(group.GetTransform().Position(), resting);
    groupBody.SetVelocity(Vec3{-1, 0, 0});
    t.RunFixedSteps(50);
    EXPECT_NEAR(group.GetTransform().Position().x, 10.3f, 1e-4f);
    EXPECT_EQ(child.GetTransform().LocalPosition(), (Vec3{2, 0, -2}));
    EXPECT_NEAR(child.GetTransform().Position().z, -4.7f + 0.5f - 2.0f, 1e-4f);
}

// Bodies move in creation order however they were set going, also when an older body starts
// after newer ones: a child of a moving group reads the group where it has already moved. A
// twin scene moved by hand in that order must end where the bodies do, to the bit.
TEST(Bodies, MoveInCreationOrderWhateverOrderTheyStartIn) {
    TestWorld t;
    const Vec3 groupVelocity{1.0f, 0.0f, 0.5f}, childVelocity{-0.3f, 0.1f, 0.8f};
    std::vector<engine::Transform*> moved, byHand;  // group, child, group, child...
    std::vector<engine::Body*> bodies;
    for (int twin = 0; twin < 2; ++twin) {
        for (int i = 0; i < 3; ++i) {
            SceneObject& group = t.Create("group", Vec3{3.3f * static_cast<float>(i), 0, -1.7f});
            group.GetTransform().SetLocalEulerAngles(
                Vec3{10, 33.0f + 20.0f * static_cast<float>(i), 5});
            group.GetTransform().SetLocalScale(Vec3{1.5f, 1.0f, 0.7f});
            SceneObject& child = t.world.CreateObject("child", &group.GetTransform());
            child.GetTransform().SetLocalPosition(Vec3{1.1f, 0.2f, 0.9f});
            (twin == 0 ? moved : byHand).push_back(&group.GetTransform());
            (twin == 0 ? moved : byHand).push_back(&child.GetTransform());
            if (twin == 0) {
                bodies.push_back(&group.AddBehaviour<engine::Body>());
                bodies.push_back(&child.AddBehaviour<engine::Body>());
            }
        }
    }
    std::vector<Vec3> velocity(bodies.size(), Vec3{0.0f});
    auto start = [&](std::initializer_list<size_t> which, bool go) {
        for (size_t i : which) {
            velocity[i] = go ? (i % 2 == 0 ? groupVelocity : childVelocity) : Vec3{0.0f};
            bodies[i]->SetVelocity(velocity[i]);
        }
    };
    auto run = [&](int steps) {
        t.RunFixedSteps(steps);
        const float dt = t.world.FixedDeltaTime();
        for (int s = 0; s < steps; ++s)
            for (size_t i = 0; i < byHand.size(); ++i)
                if (velocity[i] != Vec3{0.0f})
                    byHand[i]->SetPosition(byHand[i]->Position() + velocity[i] * dt);
    };
    start({5, 3, 1}, true);  // the children, newest first
    run(3);
    start({4, 0, 2}, true);  // their groups, older than every moving body
    run(3);
    start({3}, false);
    run(2);
    start({3}, true);
    run(2);
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(moved[i]->LocalPosition(), byHand[i]->LocalPosition()) << i;
        EXPECT_EQ(moved[i]->Position(), byHand[i]->Position()) << i;
    }
}

}  // namespace
