#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/world/Prefs.h"
#include "engine/world/World.h"

namespace testing_support {

// A headless engine for one test: memory preferences, a seeded random source, captured log
// lines, and steppers that drive real frames.
class TestWorld {
  public:
    explicit TestWorld(uint32_t seed = 12345) {
        engine::ClassState::ResetAll();
        world.GetRandom().Seed(seed);
    }
    ~TestWorld() { engine::ClassState::ResetAll(); }

    engine::World world;
    engine::Log::Capture log;

    engine::RandomSource& Random() { return world.GetRandom(); }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) world.StepFrame();
    }
    // Runs frames one fixed step long until `n` fixed steps have passed (just `n` frames while
    // the time scale is 0, when no fixed step runs).
    void RunFixedSteps(int n) {
        const uint64_t target = world.FixedStepCount() + static_cast<uint64_t>(n);
        const double step = world.FixedDeltaTime();
        for (int frames = 0; world.FixedStepCount() < target; ++frames) {
            if (world.TimeScale() <= 0.0f && frames >= n) break;
            world.Step(step / std::max(world.TimeScale(), 1e-6f));
        }
    }
    // Runs frames of the world's frame length for `seconds` of real time.
    void RunSeconds(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / world.FrameLength() - 1e-9));
        RunFrames(frames);
    }

    // Runs frames until `done` holds, for at most `seconds` of game time and at most the frames
    // that time takes at twice the frame length's worth; says whether it held. The frames
    // bound a wait while game time stands still.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = world.Seconds() + seconds;
        const int frames = FramesFor(seconds);
        for (int i = 0; !done(); ++i) {
            if (world.Seconds() >= end || i >= frames) return false;
            world.StepFrame();
        }
        return true;
    }
    // The frames that `seconds` of game time may take: twice the frames at time scale 1.
    int FramesFor(double seconds) const {
        const double frame = std::clamp(world.FrameLength(), 1e-3, 0.1);
        return 2 * static_cast<int>(std::ceil(seconds / frame)) + 60;
    }

    engine::SceneObject& Create(const std::string& name, const engine::Vec3& position = {}) {
        engine::SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
};

}  // namespace testing_support
