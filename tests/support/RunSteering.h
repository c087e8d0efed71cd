#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/ui/Joystick.h"
#include "islands/PlayerIslands.h"

namespace testing_support {

// How the player plays: shares of the intents.
struct SteeringStyle {
    double chase = 0.25;  // go after an enemy (or the boss)
    double odd = 0.15;    // odd inputs: not finite, huge, tiny, a finger that drags anywhere
};

// The player's hand in a long run: an intent held for a moment (wander, collect the nearest
// free tile, chase an enemy, rest, or an odd input), then the next. Also the device's and
// the enemies' glitches: stalled frames and steering inputs that are not finite.
class RunSteering {
  public:
    RunSteering(uint32_t seed, SteeringStyle style);

    // Between frames: the stick follows the intent of the moment.
    void Steer(engine::Joystick& stick, const Varn::IslandsNamespace::PlayerIslands& player,
               engine::Ref<Varn::IslandsNamespace::ControlSystem> boss, double now);
    // Now and then an enemy's input that is not finite, huge or none, until its steering
    // writes the next one.
    void UpsetEnemies();
    // The length of the next frame: mostly `usual`, now and then none, a hitch or a stall.
    double FrameLength(double usual);

    SteeringStyle style;

  private:
    enum class Intent { Wander, Chase, Collect, Idle, Odd };

    void ApplyOdd();
    static engine::Ref<engine::Transform> Nearest(const engine::Vec3& from, const std::string& tag);
    double Uniform() { return std::uniform_real_distribution<double>{0.0, 1.0}(rng_); }
    int Below(int n) { return std::uniform_int_distribution<int>{0, n - 1}(rng_); }

    std::mt19937 rng_;
    engine::Joystick* stick_ = nullptr;  // the stick of the current Steer call
    Intent intent_ = Intent::Idle;
    int oddKind_ = 0;
    bool chaseBoss_ = false;
    double intentEnd_ = 0.0;
    engine::Vec2 wander_{0.0f};
};

}  // namespace testing_support
