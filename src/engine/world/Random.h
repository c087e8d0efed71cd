#pragma once

#include "engine/base/RandomSource.h"

namespace engine {

// The current world's random source.
struct Random {
    static float Value();
    static int Range(int a, int b);
    static float Range(float a, float b);
    static Vec2 InsideUnitCircle();
    static RandomSource& Source();
};

}  // namespace engine
