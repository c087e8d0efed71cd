#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Gizmos;
class World;

// Base of every game class attached to a scene object. Hooks run in the frame order of World.
class Behaviour : public Handleable {
  public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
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
    virtual void OnDrawGizmos(Gizmos&) {}

  private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace engine

#include "engine/SceneObject.h"

namespace engine {
template <class T>
T* Behaviour::GetBehaviour() const {
    return object_->GetBehaviour<T>();
}
template <class T>
T& Behaviour::AddBehaviour() {
    return object_->AddBehaviour<T>();
}
}  // namespace engine
