#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// The game's normalise: the zero vector when the length is not above 1e-5 or not finite.
inline Vec3 Normalized(const Vec3& v) {
    const float length = glm::length(v);
    if (!(length > 1e-5f) || !std::isfinite(length)) return Vec3{0.0f};
    return v / length;
}

inline float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

// Integer sums that stop at the int limits instead of wrapping.
int SaturatingAdd(int a, int b);
// An already rounded value as an int: beyond the int range it stops at the limits; NaN is 0.
int SaturatingInt(double rounded);

// Euler angles in degrees; the rotation turns about z, then x, then y.
Quat FromEuler(const Vec3& degrees);
Vec3 ToEuler(const Quat& q);

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min, max); }
    bool Contains(const Vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    // Strict overlap: boxes whose faces only touch do not overlap.
    bool Overlaps(const Bounds& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y &&
               min.z < o.max.z && o.min.z < max.z;
    }
};

}  // namespace engine
