#include "engine/step/detail/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/objects/Behaviour.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

void RoutineScheduler::DestroyAll() {
    // The owners may be gone already: their counts are not touched.
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    waiting_ = {};
    anyEnded_ = false;
}

RoutineScheduler::Pass RoutineScheduler::PassOf(WaitKind kind) {
    switch (kind) {
        case WaitKind::FixedStep:
            return kFixedPass;
        case WaitKind::EndOfFrame:
            return kEndOfFramePass;
        case WaitKind::Seconds:
        case WaitKind::NextFrame:
        case WaitKind::Until:
            return kFramePass;
        case WaitKind::None:
            break;
    }
    return kNoPass;
}

void RoutineScheduler::SetKind(Entry& e, WaitKind kind) {
    if (const Pass was = PassOf(e.kind); was != kNoPass) --waiting_[was];
    if (const Pass now = PassOf(kind); now != kNoPass) ++waiting_[now];
    e.kind = kind;
}

void RoutineScheduler::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                                 std::function<bool()> condition, double now, uint64_t frame) {
    wait.kind = kind;
    wait.condition = std::move(condition);
    switch (kind) {
        case WaitKind::Seconds:
            wait.until = now + seconds;
            wait.mark = frame;
            break;
        case WaitKind::FixedStep:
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
    ++owner.routineCount_;
    routines_.push_back(Entry{handle, &owner, owner.GetHandle()});
    Run(routines_.size() - 1);
}

void RoutineScheduler::Run(size_t index) {
    // The step may start routines, which can move the array: the entry is found again after.
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    SetKind(routines_[index], WaitKind::None);
    h.promise().wait.kind = WaitKind::None;
    h.resume();
    Entry& e = routines_[index];
    e.running = false;
    const WaitState& w = h.promise().wait;
    e.until = w.until;
    e.mark = w.mark;
    SetKind(e, w.kind);
    FinishIfDone(e);
}

void RoutineScheduler::FinishIfDone(Entry& e) {
    if (!e.handle || e.running) return;
    if (!e.stopped && !e.handle.done()) return;
    // The entry reads as ended before the frame goes: the frame's locals may start or stop
    // routines as they die, which can move the array.
    const Routine::Handle h = std::exchange(e.handle, {});
    SetKind(e, WaitKind::None);
    anyEnded_ = true;
    // A dead owner is not read: its memory may be released already.
    if (e.ownerHandle.Alive()) --e.owner->routineCount_;
    h.destroy();
}

void RoutineScheduler::Stop(Behaviour& owner) {
    // Hiding or destroying objects stops every behaviour they have; most run no routine.
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < routines_.size(); ++i) {
        Entry& e = routines_[i];
        if (e.owner != &owner || !e.handle || e.stopped) continue;
        e.stopped = true;
        FinishIfDone(e);
    }
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const Entry& e) { return e.handle && !e.stopped; }));
}

void RoutineScheduler::Resume(WaitKind phase, double now, uint64_t frame) {
    if (phase == WaitKind::FixedStep) ++fixedPasses_;
    if (phase == WaitKind::EndOfFrame) ++endOfFramePasses_;
    const Pass pass = PassOf(phase);
    // Routines started during the pass wait for a later one: only those here before it run.
    const size_t count = waiting_[pass] > 0 ? routines_.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = routines_[i];
        if (PassOf(e.kind) != pass || e.running || e.stopped || !e.handle) continue;
        bool ready = false;
        switch (e.kind) {
            case WaitKind::FixedStep:
                ready = e.mark < fixedPasses_;
                break;
            case WaitKind::EndOfFrame:
                ready = e.mark < endOfFramePasses_;
                break;
            case WaitKind::Seconds:
                ready = e.mark < frame && now >= e.until;
                break;
            case WaitKind::NextFrame:
            case WaitKind::Until:  // its condition is asked below, once the frame has come
                ready = e.mark < frame;
                break;
            case WaitKind::None:
                break;
        }
        if (!ready) continue;
        if (!e.ownerHandle.Alive()) {
            e.stopped = true;
            FinishIfDone(e);
            continue;
        }
        if (e.kind == WaitKind::Until) {
            // Marked running, so that a condition ending its own routine leaves the frame
            // (and the condition in it) alive until the condition has returned.
            const Routine::Handle h = e.handle;
            e.running = true;
            ready = h.promise().wait.condition();
            Entry& again = routines_[i];
            again.running = false;
            // The condition may have stopped this very routine: it ends at its wait.
            if (again.stopped) {
                FinishIfDone(again);
                continue;
            }
        }
        if (ready) Run(i);
    }
    if (anyEnded_) {
        anyEnded_ = false;
        std::erase_if(routines_, [](const Entry& e) { return !e.handle; });
    }
}

}  // namespace engine
