#pragma once

#include <functional>
#include <string>

#include "engine/base/Tag.h"
#include "engine/objects/Routine.h"

namespace engine {

class Behaviour;
class Body;
class SceneObject;

// What scene objects, behaviours, bodies and routines tell and ask the world they live in. The
// world sits above them (it runs the step that moves the bodies and finds the contacts), so
// they know it only through this face; the world is its one implementation.
class WorldLink {
  public:
    // Routines and delayed calls on a behaviour, and contact rules for one listener.
    virtual void StartRoutine(Behaviour& owner, Routine routine) = 0;
    virtual void StopRoutines(Behaviour& owner) = 0;
    virtual void Invoke(Behaviour& owner, std::string name, float delay,
                        std::function<void()> fn) = 0;
    virtual void CancelInvoke(const Behaviour& owner, const std::string& name) = 0;
    virtual bool IsInvoking(const Behaviour& owner, const std::string& name) const = 0;
    virtual void IgnoreContactsFor(Behaviour& listener, Tag tag) = 0;

  protected:
    WorldLink() = default;
    ~WorldLink() = default;
    WorldLink(const WorldLink&) = delete;
    WorldLink& operator=(const WorldLink&) = delete;
    // The link of the current world; the world keeps it up to date as it comes and goes.
    static WorldLink*& Current();

  private:
    // What only scene objects, bodies and the routines' awaiters tell the world.
    friend class SceneObject;
    friend class Body;
    friend void detail::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                                  std::function<bool()> condition);
    virtual void OnBehaviourAdded(Behaviour& b) = 0;
    virtual void NotifyActiveChanged(SceneObject& object, bool nowActive) = 0;
    virtual void OnTagChanged(const SceneObject& object) = 0;
    // A body has been given a velocity.
    virtual void OnBodyMoving(Body& body) = 0;
    virtual void BeginWait(WaitState& wait, WaitKind kind, double seconds,
                           std::function<bool()> condition) = 0;
};

}  // namespace engine
