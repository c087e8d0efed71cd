/*
 * Rescales a deflection's length and keeps its direction; FromDrag divides a drag by the radius,
 * then hands it to Shape.
 */
#include "frontend/StickShaping.h"

#include <algorithm>
#include <cmath>

namespace frontend {

engine::Vec2 StickShaping::Shape(engine::Vec2 raw, float deadZone) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return engine::Vec2{0.0f};
    const float length = glm::length(raw);
    const float dz = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.99f) : kDeadZone;
    if (length <= dz) return engine::Vec2{0.0f};
    // With a dead zone of 0.15, a length of 0.575 becomes 0.5.
    const float shaped = std::min((length - dz) / (1.0f - dz), 1.0f);
    return raw / length * shaped;
}

engine::Vec2 StickShaping::FromDrag(engine::Vec2 centre, engine::Vec2 pointer, float radius,
                                    float deadZone) {
    // Written this way round, the test also rejects NaN.
    if (!(radius > 0.0f)) return engine::Vec2{0.0f};
    return Shape((pointer - centre) / radius, deadZone);
}

}  // namespace frontend
