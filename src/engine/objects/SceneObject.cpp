#include "engine/objects/SceneObject.h"

#include "engine/objects/detail/WorldLink.h"

namespace engine {

SceneObject::SceneObject(World& world, WorldLink& link, std::string name)
    : transform_(*this), world_(&world), link_(&link), name_(std::move(name)) {
    handle_ = Handle::Allocate();
}

SceneObject::~SceneObject() {
    Handle::Retire(handle_);
}

void SceneObject::SetTag(engine::Tag tag) {
    if (tag == tag_) return;
    tag_ = tag;
    link_->OnTagChanged(*this);
}

void SceneObject::RefreshActive() {
    const Transform* parent = transform_.Parent();
    const bool now =
        activeSelf_ && !destroyed_ && (!parent || parent->GetObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the children's depend only on this one
    activeInHierarchy_ = now;
    for (Transform* child : transform_.Children()) child->GetObject().RefreshActive();
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    OnHierarchyActiveMaybeChanged(wasActive);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    RefreshActive();
    const bool now = ActiveInHierarchy();
    if (now != wasActive) NotifyActiveChanged(now);
}

void SceneObject::NotifyActiveChanged(bool nowActive) {
    link_->NotifyActiveChanged(*this, nowActive);
    // Children that are inactive by themselves stay inactive either way. The hooks may
    // re-parent children, so the list is read as it was; the copies share one stack, which
    // keeps its room, so that showing and hiding objects allocates nothing.
    static std::vector<Transform*> snapshots = [] {
        std::vector<Transform*> room;
        room.reserve(1024);  // more than the deepest hierarchy of the game holds at once
        return room;
    }();
    const size_t begin = snapshots.size();
    snapshots.insert(snapshots.end(), transform_.Children().begin(), transform_.Children().end());
    const size_t end = snapshots.size();
    for (size_t i = begin; i < end; ++i) {
        SceneObject& c = snapshots[i]->GetObject();
        if (c.activeSelf_ && !c.destroyed_ && c.transform_.Parent() == &transform_)
            c.NotifyActiveChanged(nowActive);
    }
    snapshots.resize(begin);
}

void SceneObject::RefreshContactHears() {
    contactHears_ = 0;
    for (const Behaviour* b : contactHooks_) contactHears_ |= b->hearsRules_;
}

void SceneObject::AttachBehaviour(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    b->handle_ = handle_;
    if (b->hooks_ & Behaviour::kContactHook) {
        contactHooks_.push_back(b.get());
        hasContactHooks_ = true;
        contactHears_ |= b->hearsRules_;
    }
    Behaviour& ref = *b;
    behaviours_.push_back(std::move(b));
    link_->OnBehaviourAdded(ref);
}

}  // namespace engine
