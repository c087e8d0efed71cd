/*
 * Checks a tile group's area limits, extents, influence and labels by running it in a simulated
 * world. Each test makes a group through the shared scene fixture, sets the few fields it needs,
 * runs frames or fixed steps so that the group does its own work, and then reads the public state.
 * Order matters: labels, units and scripted random draws have to be in place before the frame that
 * uses them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/look/TextLabel3D.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/IslandSystem.h"
#include "support/IslandScene.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::IslandSystem;

namespace {

struct IslandSystemTest : testing_support::IslandSceneTest {};

TEST_F(IslandSystemTest, TheAreaIsAsymmetricAndOutsideMeansHeadingHome) {
    IslandSystem& g = scene.MakeGroup<IslandSystem>(Vec3{0.0f});
    g.SetInputAxis(Vec3{0, 0, 1});
    scene.Settle();
    // With an area size of 20 the inside runs from -20 to 18, both ends included: 18.0 and -20.0
    // keep the input axis, 18.5 and -20.5 do not.
    const struct {
        float x;
        bool outside;
    } cases[] = {{18.5f, true}, {18.0f, false}, {-19.5f, false}, {-20.0f, false}, {-20.5f, true}};
    for (auto c : cases) {
        g.GetTransform().SetPosition(Vec3{c.x, 0, 0});
        const Vec3 axis = g.Axis();
        if (c.outside) {
            // Outside, the input gives way to a push of 0.5 towards the origin, so its sign is
            // opposite to that of x.
            EXPECT_NEAR(axis.x, c.x > 0 ? -0.5f : 0.5f, 1e-6f) << c.x;
        } else {
            EXPECT_EQ(axis, (Vec3{0, 0, 1})) << c.x;
        }
    }
}

TEST_F(IslandSystemTest, AGroupReadsTheAreaHalfASecondAfterItsFirstFrame) {
    IslandSystem& g = scene.MakeGroup<IslandSystem>(Vec3{6, 0, 0});
    engine::Ref<IslandSystem> ref{g};
    t.RunFrames(2);
    EXPECT_EQ(g.AreaSize(), 0.0f);
    // With a size of 0 even x = 6 lies out of bounds, so the group moves without any input.
    t.RunFixedSteps(5);
    EXPECT_LT(g.GetTransform().Position().x, 6.0f) << "pushed home while S is 0";
    scene.Settle();
    EXPECT_EQ(g.AreaSize(), 20.0f);
    const Vec3 p = g.GetTransform().Position();
    t.RunFixedSteps(10);
    EXPECT_EQ(g.GetTransform().Position(), p) << "a debris group without input stands still";
    scene.AnnounceAreaSize(26);
    EXPECT_EQ(g.AreaSize(), 26.0f);
    engine::Destroy(g.GetObject());
    t.RunFrames(1);
    scene.AnnounceAreaSize(30);  // touches nothing of the released group (asan)
    EXPECT_FALSE(ref);
}

TEST_F(IslandSystemTest, ExtentsFollowJoiningTilesAndScaleTheLabels) {
    IslandSystem& g = scene.MakeGroup<IslandSystem>(Vec3{0.0f});
    engine::SceneObject& labels = t.world.CreateObject("Labels", &g.GetTransform());
    g.TextTransf = &labels.GetTransform();
    t.RunFrames(1);
    for (Vec3 p : {Vec3{2, 0, 0}, Vec3{-2, 0, 0}, Vec3{0, 0, -2}})
        g.AddIslandTile(&scene.FreeTile(p));
    // The y extents follow world z: the tile at z = -2 gives ymin -2, and ymax stays 0 because no
    // tile lies on the positive side.
    EXPECT_EQ(g.xmax, 2.0f);
    EXPECT_EQ(g.xmin, -2.0f);
    EXPECT_EQ(g.ymin, -2.0f);
    EXPECT_EQ(g.ymax, 0.0f);
    EXPECT_EQ(g.Size(), 3);
    EXPECT_NEAR(labels.GetTransform().LocalScale().x, 1.3f, 1e-6f);
}

TEST_F(IslandSystemTest, InfluenceRoundsHalfwayToEvenAndFeedsTheScoreLabel) {
    // Worked sums: 0.5 + 1 + 1 = 2.5 goes to the even 2, and 1.5 + 2 = 3.5 to the even 4.
    const struct {
        std::vector<float> health;
        int influence;
    } cases[] = {{{0.5f, 1.0f, 1.0f}, 2},
                 {{1.5f, 2.0f}, 4},
                 {{}, 0},
                 {{0.4f}, 0},
                 // Beyond the int range the sum saturates.
                 {{2e9f, 2e9f}, std::numeric_limits<int>::max()},
                 {{-3e9f}, std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        // Groups of earlier cases stay in the world, so each case reads only its own group and
        // label.
        IslandSystem& g = scene.MakeGroup<IslandSystem>(Vec3{0.0f});
        auto& label = t.Create("score").AddBehaviour<engine::TextLabel3D>();
        g.ScoreText = &label;
        for (float h : c.health) {
            engine::SceneObject& o = t.Create("unit");
            auto& unit = o.AddBehaviour<Varn::UnitNamespace::Unit>();
            unit.UnitTransform = &o.GetTransform();
            unit.maxHealth = h;
            unit.SetCurrentHealth(h);
            g.AddUnit(unit);
        }
        t.RunFrames(1);
        EXPECT_EQ(g.Influence(), c.influence);
        EXPECT_EQ(label.text, std::to_string(c.influence));
    }
}

TEST_F(IslandSystemTest, TheNameLabelIsASpaceAndAtLeastThreeDigits) {
    // The draw is spread over 0 to 1000: 0.0072 gives 7, padded to 007, while 0.9997 gives 1000
    // and keeps its four digits.
    const struct {
        float draw;
        const char* text;
    } cases[] = {{0.0072f, " 007"}, {0.9997f, " 1000"}, {0.5f, " 500"}};
    for (auto c : cases) {
        IslandSystem& g = scene.MakeGroup<IslandSystem>(Vec3{0.0f});
        auto& label = t.Create("name").AddBehaviour<engine::TextLabel3D>();
        g.NameText = &label;
        // The script is set before the group's first frame, because that is when the name is
        // drawn.
        t.Random().Script({c.draw});
        t.RunFrames(1);
        EXPECT_EQ(label.text, c.text);
    }
}

}  // namespace
