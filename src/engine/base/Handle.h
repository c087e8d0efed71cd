#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

[[noreturn]] void Fatal(const char* what);

namespace detail {
// The generation of each slot: odd while its object lives, even once retired. Grown by
// Handle::Allocate; constant-initialised, so that a check is two loads and no guard.
inline const uint32_t* handleGenerations = nullptr;
inline uint32_t handleSlots = 0;
}  // namespace detail

// A generation-checked id of a scene object. Slots live in a process-wide table that is never
// freed, so checking a handle never reads the object it names.
struct Handle {
    uint32_t slot = 0;  // 0: never set
    uint32_t generation = 0;

    bool Alive() const {
        return slot < detail::handleSlots && detail::handleGenerations[slot] == generation;
    }
    friend bool operator==(const Handle&, const Handle&) = default;

    static Handle Allocate();
    // Makes every handle of the slot read as none; the slot is reused later.
    static void Retire(Handle h);
};

class SceneObject;

// Anything that lives and dies with a scene object: the object itself, its transform and its
// behaviours all share the object's handle.
class Handleable {
  public:
    Handle GetHandle() const { return handle_; }
    bool Alive() const { return handle_.Alive(); }

  protected:
    Handle handle_{};
    friend class World;
    friend class SceneObject;
};

// The way to hold on to a scene object, its transform or a behaviour (also through one of
// its interfaces). Reads as none once the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) handle_ = HandleOf(p);
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.RawPointer()), handle_(o.GetHandle()) {}

    explicit operator bool() const { return ptr_ != nullptr && handle_.Alive(); }
    T* Get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) Fatal("dereferenced a Ref whose object is gone");
        return *ptr_;
    }
    // Same object, whether alive or not (a dead ref equals none only by bool test).
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.ptr_ == b.ptr_ && a.handle_ == b.handle_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    T* RawPointer() const { return ptr_; }
    Handle GetHandle() const { return handle_; }
    void Reset() { *this = Ref{}; }

  private:
    static Handle HandleOf(T* p) {
        // A Handleable, or a part of an object that goes by the object's handle.
        if constexpr (requires { p->GetHandle(); }) {
            return p->GetHandle();
        } else {
            auto* h = dynamic_cast<const Handleable*>(p);
            return h ? h->GetHandle() : Handle{};
        }
    }

    T* ptr_ = nullptr;
    Handle handle_{};
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
Ref(T&) -> Ref<T>;

}  // namespace engine
