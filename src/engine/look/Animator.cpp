#include "engine/look/Animator.h"

#include <algorithm>

#include "engine/world/World.h"

namespace engine {

namespace {
// All of an animator's pending events share one delayed-call name, so ending the animation
// cancels them together.
const std::string kEventCall = "Animator event";
}  // namespace

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

Animator::Animator() {
    // A soldier boards with a trigger that stays set: its room is made with the animator, not
    // in the frame the soldier comes aboard.
    triggers_.reserve(2);
}

void Animator::SetTrigger(const std::string& name) {
    // Playing uses the trigger up.
    if (IsActiveAndEnabled() && HasEvents(name)) {
        Play(name);
        return;
    }
    if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::AddTimedEvent(const std::string& trigger, float seconds, Callback<> fn) {
    events_.push_back({trigger, seconds, std::move(fn)});
}

bool Animator::HasEvents(const std::string& trigger) const {
    return std::any_of(events_.begin(), events_.end(),
                       [&](const TimedEvent& e) { return e.trigger == trigger; });
}

void Animator::Play(const std::string& trigger) {
    ResetTrigger(trigger);
    CancelInvoke(kEventCall);
    playing_ = trigger;
    playingSince_ = GetWorld().Seconds();
    for (const TimedEvent& e : events_) {
        if (e.trigger != trigger) continue;
        // The callback is copied so that events added later cannot move it under the call.
        Invoke(kEventCall, e.seconds, [this, fn = e.fn] {
            if (IsActiveAndEnabled()) fn();
        });
    }
}

void Animator::OnActivate() {
    const std::vector<std::string> pending = triggers_;
    for (const std::string& t : pending)
        if (HasEvents(t)) Play(t);
}

void Animator::OnDeactivate() {
    CancelInvoke(kEventCall);
    playing_.clear();
}

}  // namespace engine
