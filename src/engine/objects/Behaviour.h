#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/Handle.h"
#include "engine/base/SlotPool.h"
#include "engine/base/Tag.h"
#include "engine/objects/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Gizmos;
class World;
class WorldLink;

// Base of every game class attached to a scene object. Hooks run in the frame order of World.
class Behaviour : public Handleable {
  public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    // From the scene's pools, so that the engine's walks read memory front to back.
    static void* operator new(size_t bytes) { return AllocateSceneMemory(bytes); }
    static void operator delete(void* p, size_t bytes) { FreeSceneMemory(p, bytes); }
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    bool enabled = true;

    SceneObject& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetBehaviour() const;
    template <class T>
    T& AddBehaviour();

    // Registers the routine and runs its first step before returning.
    void StartRoutine(Routine routine);
    // Ends every routine of this behaviour without another step, also from inside one of them.
    void StopAllRoutines();
    // Calls `fn` after `delay` seconds of game time, unless this behaviour is destroyed first.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnContactEnter(Collider&) {}
    virtual void OnContactStay(Collider&) {}
    // This behaviour's contact hooks do nothing with objects tagged `tag`: a contact with one
    // is not delivered unless another listener of either object hears it (one that stops being
    // so tagged mid-overlap is heard as entering).
    void IgnoreContactsWith(Tag tag);
    virtual void OnDrawGizmos(Gizmos&) {}

    // The hooks a behaviour class overrides; the world calls only those.
    enum Hook : uint32_t {
        kFirstFrameHook = 1,
        kFrameHook = 2,
        kLateFrameHook = 4,
        kFixedStepHook = 8,
        kContactHook = 16,  // OnContactEnter or OnContactStay
        kGizmosHook = 32,
        kAllHooks = 63,
    };
    // Classes that the front end looks up every frame (renderers, labels, sources, sticks,
    // canvases) are listed by kind in the world, so that finding them all reads only them.
    // Such a class declares `static inline const uint8_t kListKind = Behaviour::NewListKind();`;
    // its subclasses are listed with it. A listed class does not derive from another one.
    static constexpr uint8_t kMaxListKinds = 32;
    static uint8_t NewListKind();
    template <class T>
    static constexpr bool kListedByKind = requires {
        T::kListKind;
    };

    // Read from the class itself: a hook that is not overridden anywhere between Behaviour and
    // T is named as Behaviour's own member.
    template <class T>
    static constexpr uint32_t HooksOf();

  protected:
    // The world as the objects below it know it.
    WorldLink& Link() const;

  private:
    friend class World;
    friend class SceneObject;
    friend class ContactTracker;
    friend class RoutineScheduler;
    // Whether the engine calls this behaviour's hooks now: started, enabled and on an object
    // active in the hierarchy (which a destroyed object never is).
    bool HooksRun() const;
    // Packed, so that the engine's part of a behaviour takes 40 bytes: a collider's centre and
    // size then share its first cache line, all that gathering its box reads of it.
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    // A Collider, a Body: listed by the contact tracker, by the moving bodies.
    bool collider_ : 1 = false;
    bool body_ : 1 = false;
    uint8_t hooks_ = kAllHooks;
    uint8_t listKind_ = 0;  // 0: listed by no kind
    // What its contact hooks hear: a bit per rule place of the other object's tag (bit 0:
    // tags in no rule).
    uint32_t hearsRules_ = ~0u;
    SceneObject* object_ = nullptr;
    uint32_t routineCount_ = 0;  // routines running, so that stopping none costs nothing
    uint32_t listIndex_ = 0;     // its place in the world's list of behaviours
};

}  // namespace engine

#include "engine/objects/SceneObject.h"

namespace engine {
inline Transform& Behaviour::GetTransform() const {
    return object_->GetTransform();
}
inline bool Behaviour::HooksRun() const {
    return started_ && enabled && object_->ActiveInHierarchy();
}

template <class T>
constexpr uint32_t Behaviour::HooksOf() {
    using Plain = void (Behaviour::*)();
    using Contact = void (Behaviour::*)(Collider&);
    using Draw = void (Behaviour::*)(Gizmos&);
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), Plain>) hooks |= kFirstFrameHook;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), Plain>) hooks |= kFrameHook;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), Plain>) hooks |= kLateFrameHook;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), Plain>) hooks |= kFixedStepHook;
    if constexpr (!std::is_same_v<decltype(&T::OnContactEnter), Contact> ||
                  !std::is_same_v<decltype(&T::OnContactStay), Contact>)
        hooks |= kContactHook;
    if constexpr (!std::is_same_v<decltype(&T::OnDrawGizmos), Draw>) hooks |= kGizmosHook;
    return hooks;
}

template <class T>
T* Behaviour::GetBehaviour() const {
    return object_->GetBehaviour<T>();
}
template <class T>
T& Behaviour::AddBehaviour() {
    return object_->AddBehaviour<T>();
}
}  // namespace engine
