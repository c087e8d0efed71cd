/*
 * Pins down how a collected object travels to a collector at rest: how many fixed steps it takes,
 * what its scale shows on the way, where it ends and when the callback fires. Tiles share the
 * fixture's Start and arrival count, while the unit test starts its own routine and counts for
 * itself. Step counts are checked from both sides, so arriving a step early fails as well as a
 * step late.
 */
#include <gtest/gtest.h>

#include "support/IslandScene.h"
#include "world/ExtendetCollectable.h"
#include "world/ExtendetUnit.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::Generic::ExtendetCollectable;
using Varn::Generic::ICollectable;
using Varn::Generic::ICollector;
using Varn::IslandsNamespace::GenericIsland;

namespace {

// A collector standing still at a point.
class Post : public engine::Behaviour, public ICollector {
  public:
    Vec3 Position() const override { return GetTransform().Position(); }
    // The origin, which is also where the fixture puts the post.
    Vec3 ClosestPosition() const override { return Vec3{0.0f}; }
    bool isConnectig() const override { return false; }
    void SetisConnectig(bool) override {}
};

struct CollectMotionTest : testing_support::IslandSceneTest {
    Post& post = t.Create("post", Vec3{0.0f}).AddBehaviour<Post>();
    int arrivals = 0;

    void Start(GenericIsland& tile) {
        tile.StartRoutine(ExtendetCollectable::ConnectToCollector(
            engine::Ref<ICollectable>{&tile}, engine::Ref<ICollector>{&post},
            Varn::Generic::ConnectCallback{[this](ICollectable& c) {
                // The moving flag must drop only after the callback; the tests check that it is
                // down at the end.
                EXPECT_TRUE(c.isMoving()) << "the callback still sees the object moving";
                ++arrivals;
            }}));
    }
};

TEST_F(CollectMotionTest, ATileTwoAwayWaitsEightStepsSamplingItsCurve) {
    GenericIsland& tile = scene.FreeTile(Vec3{2, 0, 0});
    // A straight curve returns its own argument, so the x scale reads as the progress fed into it.
    tile.curve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // the scale shows the sample
    Start(tile);
    std::vector<float> samples{tile.Scale().x};
    for (int step = 0; step < 8; ++step) {
        EXPECT_EQ(arrivals, 0);
        t.RunFixedSteps(1);
        // Arrival sets the scale back to 1, which is not a sample of the curve. That leaves one
        // value from the starting call and seven from the steps.
        if (arrivals == 0) samples.push_back(tile.Scale().x);
    }
    // Entry i is 1 - 0.64^i, for example 1 - 0.4096 = 0.5904 for i = 2. This fits a gap that
    // shrinks to 0.8 of itself per step, with progress taken from squared distances.
    const float expected[] = {0, 0.36f, 0.5904f, 0.7379f, 0.8322f, 0.8926f, 0.9313f, 0.956f};
    ASSERT_EQ(samples.size(), std::size(expected));
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(samples[i], expected[i], 1e-3f) << i;
    EXPECT_EQ(arrivals, 1) << "snapped on the ninth step";
    EXPECT_EQ(tile.IslandPosition(), post.Position());
    EXPECT_EQ(tile.Scale(), Vec3{1.0f});
    EXPECT_FALSE(tile.isMoving());
}

TEST_F(CollectMotionTest, ATileWithinHalfAUnitArrivesInsideTheStartingCall) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.5f, 0, 0});
    // An unusual scale shows that an immediate arrival leaves the scale alone: a curve sample or a
    // reset to 1 would change it.
    tile.SetScale(Vec3{0.7f});
    Start(tile);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(tile.IslandPosition(), post.Position());
    EXPECT_EQ(tile.Scale(), Vec3{0.7f});
}

TEST_F(CollectMotionTest, ATileOneAwayWaitsFiveSteps) {
    GenericIsland& tile = scene.FreeTile(Vec3{1, 0, 0});
    Start(tile);
    t.RunFixedSteps(4);
    EXPECT_EQ(arrivals, 0);
    t.RunFixedSteps(1);
    EXPECT_EQ(arrivals, 1);
}

struct UnitCase {
    float distance;
    int steps;  // fixed steps before the unit connects
    // The unit's x when it connects; it is not pulled onto the collector.
    float stopsAt;
};

TEST_F(CollectMotionTest, AUnitRunsAtTenPerSecondAndStopsWithinRootTwo) {
    // The first move is made inside the starting call.
    const UnitCase cases[] = {{5.0f, 17, 1.4f}, {1.2f, 0, 1.2f}};
    // From 5 to 1.4 is 3.6, or 18 moves of 0.2: one in the starting call and 17 in the steps. At
    // 1.4 it is within 1.414, and the next step connects it. From 1.2 it is already close enough,
    // so it connects at once without moving.
    for (const UnitCase& c : cases) {
        engine::SceneObject& o = t.Create("unit", Vec3{c.distance, 0, 0});
        auto& unit = o.AddBehaviour<Varn::UnitNamespace::Unit>();
        unit.UnitTransform = &o.GetTransform();
        int connected = 0;
        unit.StartRoutine(Varn::UnitNamespace::ExtendetUnit::ConnectUnitToIsland(
            &unit, engine::Ref<ICollector>{&post},
            Varn::Generic::ConnectCallback{[&](ICollectable&) { ++connected; }}));
        // Zero steps run no frame, so the second case sees just what the starting call did.
        t.RunFixedSteps(c.steps);
        EXPECT_EQ(connected, c.steps == 0 ? 1 : 0) << c.distance;
        if (c.steps > 0) t.RunFixedSteps(1);
        EXPECT_EQ(connected, 1) << c.distance;
        EXPECT_NEAR(unit.Position().x, c.stopsAt, 1e-4f) << c.distance;
        EXPECT_FALSE(unit.isMoving());
    }
}

}  // namespace
