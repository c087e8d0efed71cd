#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/SlotPool.h"
#include "engine/base/Tag.h"
#include "engine/objects/Transform.h"

namespace engine {

class Behaviour;
class World;
class WorldLink;

// A thing in the scene: name, tag, active flag, transform and behaviours. The world owns it.
class SceneObject : public Handleable {
  public:
    // `link` is `world` seen from below: the world sits above the objects it holds.
    SceneObject(World& world, WorldLink& link, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    // From the scene's pools, so that the engine's walks read memory front to back.
    static void* operator new(size_t bytes) { return AllocateSceneMemory(bytes); }
    static void operator delete(void* p, size_t bytes) { FreeSceneMemory(p, bytes); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_.Name(); }
    void SetTag(const std::string& tag) { SetTag(engine::Tag::Of(tag)); }
    bool CompareTag(const std::string& tag) const { return tag_.Name() == tag; }
    // Without string work, for code that tests tags on every step.
    engine::Tag GetTag() const { return tag_; }
    void SetTag(engine::Tag tag);
    bool CompareTag(engine::Tag tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Objects marked so are not destroyed when another scene is loaded.
    void KeepAcrossLoads() { keepAcrossLoads_ = true; }
    bool KeptAcrossLoads() const { return keepAcrossLoads_; }
    bool Destroyed() const { return destroyed_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }

    template <class T>
    T& AddBehaviour();

    // The first behaviour that is a T (an interface works too), or nullptr.
    template <class T>
    T* GetBehaviour() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    // Depth first through this object and its children (inactive ones only when asked).
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    // The behaviours with a contact hook, in the order they were added.
    const std::vector<Behaviour*>& ContactHooks() const { return contactHooks_; }
    bool HasContactHooks() const { return hasContactHooks_; }
    // What its contact listeners hear together, a bit per rule place of the other object's
    // tag (none without listeners).
    uint32_t ContactHears() const { return contactHears_; }

  private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    WorldLink& Link() const { return *link_; }
    void AttachBehaviour(std::unique_ptr<Behaviour> b);
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    // Recomputes the cached ActiveInHierarchy of this object and, where it changed, below it.
    void RefreshActive();
    void NotifyActiveChanged(bool nowActive);
    friend class ContactTracker;
    void RefreshContactHears();

    // What the contact and frame loops read, with what validating a transform and reading a
    // root's place read of it, fills the object's first cache line (objects start on one).
    engine::Tag tag_;
    bool activeSelf_ : 1 = true;
    bool destroyed_ : 1 = false;
    // Kept up to date by every change of the two above and of the parent's.
    bool activeInHierarchy_ : 1 = true;
    bool hasContactHooks_ : 1 = false;
    uint32_t contactHears_ = 0;
    Transform transform_;
    World* world_;
    WorldLink* link_;
    bool keepAcrossLoads_ = false;
    uint32_t listIndex_ = 0;  // its place in the world's list of objects
    std::vector<Behaviour*> contactHooks_;
    uint64_t sequence_ = 0;  // creation order in its world: the build order of creation hooks
    std::string name_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace engine

#include "engine/objects/Behaviour.h"

namespace engine {

template <class T>
T& SceneObject::AddBehaviour() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>();
    owned->hooks_ = static_cast<uint8_t>(Behaviour::HooksOf<T>());
    if constexpr (Behaviour::kListedByKind<T>) owned->listKind_ = T::kListKind;
    T& ref = *owned;
    AttachBehaviour(std::move(owned));
    return ref;
}

template <class T>
T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetBehaviour<T>()) return t;
    for (Transform* child : transform_.Children())
        if (T* t = child->GetObject().GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetBehavioursInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    out = GetBehaviours<T>();
    for (Transform* child : transform_.Children()) {
        auto more = child->GetObject().GetBehavioursInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace engine
