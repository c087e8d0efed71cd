/*
 * Passes a behaviour's routine, timer and contact requests to its object's world link, naming
 * itself as the owner. The forwarding goes through object_, so the behaviour must already be
 * attached to an object.
 */
#include "engine/objects/Behaviour.h"

#include "engine/objects/detail/WorldLink.h"

namespace engine {

World& Behaviour::GetWorld() const {
    return object_->GetWorld();
}

uint8_t Behaviour::NewListKind() {
    static uint8_t kinds = 0;
    // Kinds run from 1 to 31: 0 is kept for behaviours listed by no kind.
    if (kinds + 1 >= kMaxListKinds) Fatal("too many behaviour kinds listed by the world");
    return ++kinds;
}

WorldLink& Behaviour::Link() const {
    return object_->Link();
}

bool Behaviour::IsActiveAndEnabled() const {
    // The order matters: object_ is followed only once Alive() holds.
    return enabled && Alive() && object_->ActiveInHierarchy();
}

void Behaviour::IgnoreContactsWith(Tag tag) {
    Link().IgnoreContactsFor(*this, tag);
}

void Behaviour::StartRoutine(Routine routine) {
    Link().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopAllRoutines() {
    Link().StopRoutines(*this);
}
void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    Link().Invoke(*this, std::move(name), delay, std::move(fn));
}
void Behaviour::CancelInvoke(const std::string& name) {
    Link().CancelInvoke(*this, name);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return Link().IsInvoking(*this, name);
}

}  // namespace engine
