#pragma once

#include "engine/base/Math.h"

// A stage's play area of size s: the water from -s to s - 2 on both axes, the span of its
// cells' corners. A tile outside it is pulled back, a group outside it is turned in.
struct PlayArea {
    static float Low(float size) { return -size; }
    static float High(float size) { return size - 2.0f; }
    static bool Outside(const engine::Vec3& p, float size) {
        return p.x > High(size) || p.x < Low(size) || p.z > High(size) || p.z < Low(size);
    }
};
