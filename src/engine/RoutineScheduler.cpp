/*
 * Runs coroutines owned by behaviours: Start runs one at once up to its first wait, BeginWait
 * records what it waits for, and Resume, called once per phase, continues those whose wait is
 * over. Stopping only marks an entry that is running; its frame is destroyed once control has come
 * back. Entries with an empty handle stay in the list until the end of Resume.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

void RoutineScheduler::DestroyAll() {
    for (auto& e : routines_)
        if (e->handle) e->handle.destroy();
    routines_.clear();
}

void RoutineScheduler::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                                 std::function<bool()> condition, double now, uint64_t frame) {
    wait.kind = kind;
    wait.condition = std::move(condition);
    switch (kind) {
        case WaitKind::Seconds:
            wait.until = now + seconds;
            // The frame mark keeps even a zero wait from ending in the frame it began: begun in
            // frame 10, it can end in frame 11 at the earliest.
            wait.mark = frame;
            break;
        case WaitKind::FixedStep:
            // A wait begun during pass 5 is marked 5, so that same pass cannot resume it, but pass
            // 6 can.
            wait.mark = fixedPasses_;
            break;
        case WaitKind::EndOfFrame:
            wait.mark = endOfFramePasses_;
            break;
        default:
            wait.mark = frame;
            break;
    }
}

void RoutineScheduler::Start(Behaviour& owner, Routine::Handle handle) {
    ++started_;
    // The entry is allocated on its own because the routine may start others while it runs: the
    // list may then grow, but the reference held by Run stays valid.
    routines_.push_back(std::make_unique<Entry>(Entry{handle, &owner, owner.GetHandle()}));
    Run(*routines_.back());
}

void RoutineScheduler::Run(Entry& e) {
    e.running = true;
    // Clears the finished wait before resuming; a routine left at None is not picked up by Resume.
    e.handle.promise().wait.kind = WaitKind::None;
    e.handle.resume();
    e.running = false;
    FinishIfDone(e);
}

void RoutineScheduler::FinishIfDone(Entry& e) {
    // A coroutine's frame must not be destroyed while it executes, so a routine that stops its own
    // owner is left to Run, which calls here again after the resume returns.
    if (!e.handle || e.running) return;
    if (e.stopped || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(const Behaviour& owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        Entry& e = *routines_[i];
        if (e.owner != &owner || !e.handle) continue;
        e.stopped = true;
        FinishIfDone(e);
    }
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](auto& e) { return e->handle && !e->stopped; }));
}

void RoutineScheduler::Resume(WaitKind phase, double now, uint64_t frame) {
    if (phase == WaitKind::FixedStep) ++fixedPasses_;
    if (phase == WaitKind::EndOfFrame) ++endOfFramePasses_;
    // The count is taken before the loop, so routines started during this pass are not visited
    // until the next one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *routines_[i];
        if (!e.handle || e.running || e.stopped) continue;
        if (!e.ownerHandle.Alive()) {
            e.stopped = true;
            FinishIfDone(e);
            continue;
        }
        WaitState& w = e.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::FixedStep:
                ready = phase == WaitKind::FixedStep && w.mark < fixedPasses_;
                break;
            case WaitKind::EndOfFrame:
                ready = phase == WaitKind::EndOfFrame && w.mark < endOfFramePasses_;
                break;
            case WaitKind::Seconds:
                // With a wait of 0.5 begun at time 2.0 in frame 10, this holds from frame 11 on,
                // once the time reaches 2.5.
                ready = phase == WaitKind::Seconds && w.mark < frame && now >= w.until;
                break;
            case WaitKind::NextFrame:
                ready = phase == WaitKind::Seconds && w.mark < frame;
                break;
            case WaitKind::Until:
                // Marked running, so that a condition ending its own routine leaves the frame
                // (and the condition in it) alive until the condition has returned.
                if (phase == WaitKind::Seconds && w.mark < frame) {
                    e.running = true;
                    ready = w.condition();
                    e.running = false;
                }
                break;
            case WaitKind::None:
                break;
        }
        // The condition may have stopped this very routine: it ends at its wait.
        if (e.stopped) {
            FinishIfDone(e);
        } else if (ready) {
            Run(e);
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<Entry>& e) { return !e->handle; });
}

}  // namespace engine
