#pragma once

#include "engine/base/Math.h"

namespace engine {

// An axis-aligned rectangle in canvas units: origin bottom left, y up.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so a press on the border of a button still counts.
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
