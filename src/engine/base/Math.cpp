/*
 * Keeps integer results inside the int range and converts between Euler angles in degrees and
 * quaternions.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int SaturatingInt(double rounded) {
    if (std::isnan(rounded)) return 0;
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

Quat FromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
    return qy * qx * qz;
}

Vec3 ToEuler(const Quat& q) {
    // Inverse of FromEuler (y * x * z order), angles folded into [0, 360).
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; rotation matrix R = Ry * Rx * Rz.
    const float sx = -m[2][1];
    float x, y, z;
    // sx is the sine of x. Within about 0.26 degrees of 90 or -90, y and z turn about nearly the
    // same axis, so z is set to 0 and y takes the whole turn.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Rounding noise just below zero would read as a full turn: -0.0001 becomes 359.9999, then
        // 0.
        if (w >= 359.9995f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
