#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "engine/base/Math.h"

namespace engine {

// The seeded random source of one world. Tests can script the next unit draws.
class RandomSource {
  public:
    explicit RandomSource(uint32_t seed = 1) : generator_(seed) {}
    void Seed(uint32_t seed) {
        generator_.seed(seed);
        script_.clear();
    }
    // Queued values are returned by the next unit draws, in order, before the generator is used.
    void Script(std::initializer_list<float> values) { script_.insert(script_.end(), values); }
    size_t ScriptedLeft() const { return script_.size(); }

    // A float in [0, 1], both ends included.
    float Value();
    // How a raw 32-bit draw becomes a unit value: 2^24 + 1 evenly spaced floats, all exact.
    static float UnitFromDraw(uint32_t draw) {
        constexpr uint32_t steps = 1u << 24;
        return static_cast<float>(draw % (steps + 1)) / static_cast<float>(steps);
    }
    // An int with a <= r < b; a when b <= a. Takes one draw either way.
    int Range(int a, int b);
    float Range(float a, float b);
    // Uniform in the unit disc.
    Vec2 InsideUnitCircle();

  private:
    std::mt19937 generator_;
    std::deque<float> script_;
};

}  // namespace engine
