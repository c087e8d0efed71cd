#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Handle.h"

namespace engine {

// One operation or none. An operation set with an owner is skipped once the owner is gone.
template <class... Args>
class Callback {
  public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    Callback(F fn) : fn_(std::move(fn)) {}
    template <class Owner, class F>
    Callback(const Owner& owner, F fn)
        : fn_(std::move(fn)), owner_(OwnerHandle(owner)), owned_(true) {}

    explicit operator bool() const { return fn_ && (!owned_ || owner_.Alive()); }
    void operator()(Args... args) const {
        if (*this) fn_(args...);
    }
    void Reset() { *this = Callback{}; }

  private:
    template <class Owner>
    static Handle OwnerHandle(const Owner& owner) {
        if constexpr (std::is_same_v<Owner, Handle>) {
            return owner;
        } else if constexpr (std::is_pointer_v<Owner>) {
            return owner ? owner->GetHandle() : Handle{};
        } else {
            return owner.GetHandle();
        }
    }
    std::function<void(Args...)> fn_;
    Handle owner_{};
    bool owned_ = false;
};

// Ordered callbacks invoked in order. Callbacks added with an owner are skipped and dropped
// once the owner reads as none, so a list that outlives a scene never calls into freed objects.
template <class... Args>
class EventList {
  public:
    template <class F>
    void Add(F fn) {
        entries_.push_back(Callback<Args...>{std::move(fn)});
    }
    template <class Owner, class F>
    void Add(const Owner& owner, F fn) {
        entries_.push_back(Callback<Args...>{owner, std::move(fn)});
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) {
        // Callbacks added while invoking run from the next invocation on.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            Callback<Args...> cb = entries_[i];
            cb(args...);
        }
        std::erase_if(entries_, [](const Callback<Args...>& cb) { return !cb; });
    }

  private:
    std::vector<Callback<Args...>> entries_;
};

}  // namespace engine
