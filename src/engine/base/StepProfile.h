#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace engine {

// Where a world's frames spend their time, phase by phase; filled only while a world has one
// set (World::SetProfile), so that a normal frame reads no clock.
class StepProfile {
  public:
    enum Phase {
        FirstFrames,  // pending first-frame hooks, fixed and frame phase
        FixedHooks,   // OnFixedStep
        Bodies,       // velocities integrated, collider boxes gathered
        Broadphase,   // the overlapping pairs found
        Contacts,     // pairs matched against the last step's and delivered to their hooks
        Routines,     // routines resumed, in every phase
        FramePhase,   // the rest of the frame: notifications, UI events, OnFrame, delayed
                      // calls, OnLateFrame, releasing destroyed objects
        kPhases
    };
    static const char* Name(int phase);

    std::array<double, kPhases> seconds{};
    uint64_t contacts = 0;  // pairs found, summed over the steps

    void Start() { lap_ = Clock::now(); }
    // Books the time since the last lap to `phase`.
    void Lap(Phase phase) {
        const Clock::time_point now = Clock::now();
        seconds[phase] += std::chrono::duration<double>(now - lap_).count();
        lap_ = now;
    }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point lap_{};
};

inline const char* StepProfile::Name(int phase) {
    static constexpr const char* kNames[kPhases] = {"first_frames", "fixed_hooks", "bodies",
                                                    "broadphase",   "contacts",    "routines",
                                                    "frame_phase"};
    return phase >= 0 && phase < kPhases ? kNames[phase] : "?";
}

}  // namespace engine
