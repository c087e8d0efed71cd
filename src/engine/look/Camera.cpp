/*
 * Turns the transform and the lens fields into view and projection matrices, and projects single
 * points without building either matrix. Both routes use TanHalfFov and Aspect, so a projected
 * point agrees with what the matrices give. Unusable lens values are replaced as they are read,
 * and the fields themselves stay as set.
 */
#include "engine/look/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/World.h"

namespace engine {

float Camera::Aspect() const {
    const Vec2 size = GetWorld().ScreenSize();
    // The negated comparisons also send a NaN size to the fallback.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return 1080.0f / 1920.0f;
    return size.x / size.y;
}

float Camera::TanHalfFov() const {
    // Keep a usable view even if a builder sets a degenerate angle.
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    return std::tan(glm::radians(fov) * 0.5f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = GetTransform();
    // The conjugate of a unit quaternion is its inverse, so this undoes the camera's rotation.
    const Vec3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
    // A point exactly in the camera's plane has no projection; avoid dividing by zero.
    constexpr float tiny = 1e-6f;
    const float depth = std::abs(local.z) < tiny ? std::copysign(tiny, local.z) : local.z;
    const float halfHeight = depth * TanHalfFov();
    const float halfWidth = halfHeight * Aspect();
    // With a 90 degree angle and an aspect of 1, local (1, 0, 2) has a half width of 2 and lands
    // at x = 0.75, y = 0.5.
    return {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Mat4 cameraToWorld =
        glm::translate(Mat4{1.0f}, t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    const float nearZ = nearClip > 0.0f ? nearClip : 0.01f;
    // The far plane must lie beyond the near one: near 5 with far 2 gives far 6.
    const float farZ = farClip > nearZ ? farClip : nearZ + 1.0f;
    return glm::perspectiveLH_NO(2.0f * std::atan(TanHalfFov()), Aspect(), nearZ, farZ);
}

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    for (Camera* c : World::Current().FindAll<Camera>())
        if (c->enabled) return c;
    return nullptr;
}

}  // namespace engine
