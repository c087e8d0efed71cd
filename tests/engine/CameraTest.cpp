/*
 * Checks where a Camera puts world points on the screen, against positions worked out from its
 * field of view. In viewport points x and y run from 0 to 1, left to right and bottom to top, and
 * z is the distance along the view direction. The tests start from an unturned camera, then move
 * it, change the screen's shape, compare the matrices with the viewport points and finally choose
 * the main camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/look/Camera.h"
#include "support/Expect.h"
#include "support/TestWorld.h"

using engine::Camera;
using engine::Vec3;

using testing_support::ExpectNear;

namespace {

constexpr float kEps = 1e-4f;

struct CameraFixture : ::testing::Test {
    testing_support::TestWorld t;
    Camera& camera = t.Create("Camera").AddBehaviour<Camera>();
    // Half the height of the view at distance 1; times the aspect it is half the width. It is read
    // once from the camera, so it must be declared after it and does not follow a later change of
    // fieldOfView.
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // The portrait shape the test world's screen starts with, width over height: 0.5625.
    float aspect = 1080.0f / 1920.0f;
};

}  // namespace

TEST_F(CameraFixture, ViewportPointsAtTheCentreAndOnTheFrustumEdges) {
    const float d = 10.0f;
    const float h = d * tanHalf;
    const float w = h * aspect;
    struct Case {
        Vec3 world;
        Vec3 viewport;
    } cases[] = {
        {{0, 0, d}, {0.5f, 0.5f, d}}, {{0, h, d}, {0.5f, 1.0f, d}},  {{0, -h, d}, {0.5f, 0.0f, d}},
        {{w, 0, d}, {1.0f, 0.5f, d}}, {{-w, 0, d}, {0.0f, 0.5f, d}}, {{-w, -h, d}, {0.0f, 0.0f, d}},
        {{w, h, d}, {1.0f, 1.0f, d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    }
}

TEST_F(CameraFixture, PointsBehindTheCameraHaveNegativeDepth) {
    camera.GetTransform().SetPosition({0, 5, 0});
    camera.GetTransform().SetEulerAngles({0, 90, 0});  // faces +x
    // The camera stands at x = 0 facing +x, so x = -7 is 7 units behind it. Only the depth is
    // checked for such a point.
    EXPECT_NEAR(camera.WorldToViewportPoint({-7, 5, 0}).z, -7.0f, kEps);
    ExpectNear(camera.WorldToViewportPoint({4, 5, 0}), {0.5f, 0.5f, 4.0f});
}

TEST_F(CameraFixture, FollowsTheTransformAndItsHandedness) {
    engine::Transform& tr = camera.GetTransform();
    tr.SetPosition({3, 20, -15});
    tr.LookAt({3, 0, 5});
    // From (3, 20, -15) to (3, 0, 5) is 20 down and 20 ahead, a distance of sqrt(400 + 400).
    ExpectNear(camera.WorldToViewportPoint({3, 0, 5}), {0.5f, 0.5f, std::sqrt(800.0f)});
    // The camera's right and up are right and up on the screen.
    const Vec3 right = camera.WorldToViewportPoint(Vec3{3, 0, 5} + tr.Right());
    const Vec3 up = camera.WorldToViewportPoint(Vec3{3, 0, 5} + tr.Up());
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, kEps);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, kEps);
}

TEST_F(CameraFixture, AspectFollowsTheScreen) {
    t.world.SetScreenSize({1920, 1080});
    // The right edge at depth 10 on a landscape screen. With the portrait aspect the same point
    // would land near x = 2.08.
    const float w = 10.0f * tanHalf * (1920.0f / 1080.0f);
    EXPECT_NEAR(camera.WorldToViewportPoint({w, 0, 10}).x, 1.0f, kEps);
}

TEST_F(CameraFixture, MatricesAgreeWithViewportPoints) {
    engine::Transform& tr = camera.GetTransform();
    tr.SetPosition({-4, 12, -9});
    tr.SetEulerAngles({35, 20, 0});
    const engine::Mat4 pv = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 1, 3}, Vec3{-6, 4, 10}}) {
        const glm::vec4 clip = pv * glm::vec4{p, 1.0f};
        const Vec3 v = camera.WorldToViewportPoint(p);
        // Clip w is the depth itself; dividing by it gives -1 to 1, which half plus a half turns
        // into 0 to 1.
        EXPECT_NEAR(clip.w, v.z, kEps);
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, kEps);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, kEps);
    }
    // Depth runs from -1 at the near plane to +1 at the far plane.
    const Vec3 nearPoint = tr.Position() + tr.Forward() * camera.nearClip;
    const Vec3 farPoint = tr.Position() + tr.Forward() * camera.farClip;
    const glm::vec4 n = pv * glm::vec4{nearPoint, 1.0f};
    const glm::vec4 f = pv * glm::vec4{farPoint, 1.0f};
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-3f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-3f);
}

TEST(CameraMain, IsTheFirstActiveEnabledCamera) {
    testing_support::TestWorld t;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = t.Create("First").AddBehaviour<Camera>();
    Camera& second = t.Create("Second").AddBehaviour<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    // A disabled camera and one on an inactive object are both passed over, and with none left the
    // result is null.
    first.enabled = false;
    EXPECT_EQ(Camera::Main(), &second);
    second.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
