#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/SlotPool.h"

namespace engine {

enum class WaitKind { None, Seconds, FixedStep, EndOfFrame, NextFrame, Until };

// What a suspended routine waits for; `mark` is the counter value of its phase when the wait
// began, so that a wait never ends in the pass that started it.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    uint64_t mark = 0;
    std::function<bool()> condition;
};

// A step routine: a coroutine started on a behaviour with Behaviour::StartRoutine.
class Routine {
  public:
    struct promise_type {
        static void* operator new(size_t bytes) { return AllocateRoutineFrame(bytes); }
        static void operator delete(void* p, size_t bytes) { FreeRoutineFrame(p, bytes); }
        WaitState wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
// Fills in the wait from the current world's clock and counters.
void BeginWait(WaitState& wait, WaitKind kind, double seconds, std::function<bool()> condition);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        BeginWait(h.promise().wait, kind, seconds, std::move(condition));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Game time: stands still while the time scale is 0.
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
inline detail::WaitAwaiter WaitFixedStep() {
    return {WaitKind::FixedStep, 0.0, {}};
}
inline detail::WaitAwaiter WaitEndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
inline detail::WaitAwaiter WaitNextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
// A condition to wait on: gives a bool and has nothing to destroy, so it captures only `this`,
// `Ref`s and numbers. g++ 12 double-frees a routine ended while it waits on a condition whose
// captures have destructors (a string, a vector, a callback).
template <class F>
concept WaitCondition = std::is_trivially_destructible_v<F> && std::is_invocable_r_v<bool, F&>;

// Tested once per frame, first on the frame after the wait began.
template <WaitCondition F>
detail::WaitAwaiter WaitUntil(F condition) {
    return {WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace engine
