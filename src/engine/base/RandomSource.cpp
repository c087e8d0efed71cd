#include "engine/base/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RandomSource::Value() {
    if (!script_.empty()) {
        const float v = script_.front();
        script_.pop_front();
        return v;
    }
    return UnitFromDraw(static_cast<uint32_t>(generator_()));
}

int RandomSource::Range(int a, int b) {
    // Every call takes one draw, also an empty range, so that a setting that changes a range
    // to nothing does not shift every later draw.
    const float v = Value();
    if (b <= a) return a;
    const int r = a + static_cast<int>(std::floor(v * static_cast<float>(b - a)));
    return std::clamp(r, a, b - 1);
}

float RandomSource::Range(float a, float b) {
    return a + Value() * (b - a);
}

Vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
