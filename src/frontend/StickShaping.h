#pragma once

#include "engine/base/Math.h"

namespace frontend {

// Turns a raw deflection (a drag over the stick's radius, or a gamepad axis pair) into the
// direction the game gets: nothing inside the dead zone, a smooth rise from its edge to full
// deflection at the rim, and never beyond the unit disc.
struct StickShaping {
    static constexpr float kDeadZone = 0.15f;

    static engine::Vec2 Shape(engine::Vec2 raw, float deadZone = kDeadZone);
    // The deflection of a drag from `centre` to `pointer` (same units) on a stick of `radius`.
    static engine::Vec2 FromDrag(engine::Vec2 centre, engine::Vec2 pointer, float radius,
                                 float deadZone = kDeadZone);
};

}  // namespace frontend
