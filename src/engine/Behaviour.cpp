/*
 * Passes each request on to the world of the behaviour's object, with the behaviour itself as the
 * owner of the routine, delayed call or contact rule. The object pointer starts null, so the
 * behaviour must be attached first.
 */
#include "engine/Behaviour.h"

#include "engine/World.h"

namespace engine {

World& Behaviour::GetWorld() const {
    return object_->GetWorld();
}

bool Behaviour::IsActiveAndEnabled() const {
    // Alive is tested before the object is touched.
    return enabled && Alive() && object_->ActiveInHierarchy();
}

void Behaviour::IgnoreContactsWith(Tag tag) {
    GetWorld().IgnoreContactsFor(*this, tag);
}

void Behaviour::StartRoutine(Routine routine) {
    GetWorld().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopAllRoutines() {
    GetWorld().StopRoutines(*this);
}
void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    GetWorld().Invoke(*this, std::move(name), delay, std::move(fn));
}
void Behaviour::CancelInvoke(const std::string& name) {
    GetWorld().CancelInvoke(*this, name);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return GetWorld().IsInvoking(*this, name);
}

}  // namespace engine
