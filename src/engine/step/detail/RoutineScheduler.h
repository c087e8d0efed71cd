#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/objects/Routine.h"

namespace engine {

class Behaviour;

// The step routines of one world: each belongs to a behaviour and waits for a phase of the
// frame, a time or a condition. The world tells it the clock and which phase has come.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Registers the routine and runs its first step; the owner is alive and active.
    void Start(Behaviour& owner, Routine::Handle handle);
    // Ends every routine of `owner` without another step, also from inside one of them.
    void Stop(Behaviour& owner);
    // Ends every routine at once (the world is going).
    void DestroyAll();
    size_t Count() const;
    uint64_t Started() const { return started_; }

    // Fills in a wait from the clock, so that it never ends in the pass that began it.
    void BeginWait(WaitState& wait, WaitKind kind, double seconds, std::function<bool()> condition,
                   double now, uint64_t frame);
    // Resumes the routines whose wait ends in `phase` (Seconds stands for the frame phase).
    void Resume(WaitKind phase, double now, uint64_t frame);

  private:
    // The passes of a frame; a wait belongs to the one pass that can end it.
    enum Pass { kFixedPass, kFramePass, kEndOfFramePass, kNoPass, kPasses = kNoPass };
    static Pass PassOf(WaitKind kind);

    // Kept in place, in creation order, with a copy of the wait beside it, so that a pass
    // reads one array and touches only the frames of the routines it resumes.
    struct Entry {
        Routine::Handle handle;  // none once the routine has ended
        Behaviour* owner;
        Handle ownerHandle;
        double until = 0.0;
        uint64_t mark = 0;
        WaitKind kind = WaitKind::None;
        bool running = false;
        bool stopped = false;
    };
    void Run(size_t index);
    void FinishIfDone(Entry& e);
    void SetKind(Entry& e, WaitKind kind);

    std::vector<Entry> routines_;
    std::array<size_t, kPasses> waiting_{};  // routines waiting for each pass
    bool anyEnded_ = false;                  // entries to drop at the end of a pass
    uint64_t fixedPasses_ = 0;
    uint64_t endOfFramePasses_ = 0;
    uint64_t started_ = 0;
};

}  // namespace engine
