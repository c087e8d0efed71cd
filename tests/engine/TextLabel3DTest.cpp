/*
 * Follows a TextLabel3D through having no target, a moving target and a destroyed one, checking
 * its world point and its visibility to a camera.
 */
#include <gtest/gtest.h>

#include "engine/look/Camera.h"
#include "engine/look/TextLabel3D.h"
#include "support/TestWorld.h"

using engine::Vec3;

TEST(TextLabel3D, StandsOverItsTargetUntilTheTargetIsGone) {
    testing_support::TestWorld t;
    engine::Camera& camera = t.Create("Camera", {0, 0, -10}).AddBehaviour<engine::Camera>();
    engine::SceneObject& unit = t.Create("Unit", {4, 0, 0});
    auto& label = t.Create("Label", {-100, 0, 0}).AddBehaviour<engine::TextLabel3D>();
    label.offset = {0, 1.5f, 0};

    EXPECT_TRUE(label.HasPoint());
    EXPECT_EQ(label.WorldPoint(), (Vec3{-100, 1.5f, 0}));  // no target: its own position
    EXPECT_FALSE(label.VisibleFrom(camera));

    label.target = unit.GetTransform();
    unit.GetTransform().SetPosition({1, 0, 0});
    EXPECT_EQ(label.WorldPoint(), (Vec3{1, 1.5f, 0}));
    EXPECT_TRUE(label.VisibleFrom(camera));
    // The camera stands at x 0 and the target at x 1, so the label lies right of the middle, 0.5.
    EXPECT_GT(label.ViewportPoint(camera).x, 0.5f);

    // A destroyed target differs from none: the label does not fall back to its own position.
    engine::Destroy(unit);
    EXPECT_FALSE(label.HasPoint());
    EXPECT_FALSE(label.VisibleFrom(camera));
}
