#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/EventList.h"
#include "engine/objects/Behaviour.h"

namespace engine {

// Animation state of an object: parameters the front end reads to pose it, and timed events
// that stand in for the events an animation clip would raise.
//
// A trigger with timed events is an animation: setting it while the animator is active and
// enabled plays it at once, which uses the trigger up and ends the animation that was playing,
// along with its pending events. A trigger set while inactive plays when the animator is next
// activated. Triggers without events stay set until reset. Events count game time, so they
// wait while the time scale is 0; deactivating or destroying the object drops them.
class Animator : public Behaviour {
  public:
    Animator();

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Each time `trigger` plays, calls `fn` after `seconds` of game time.
    void AddTimedEvent(const std::string& trigger, float seconds, Callback<> fn);

    // The trigger whose animation is playing ("" when none) and the game time it began.
    const std::string& Playing() const { return playing_; }
    double PlayingSince() const { return playingSince_; }

    void OnActivate() override;
    void OnDeactivate() override;

  private:
    struct TimedEvent {
        std::string trigger;
        float seconds;
        Callback<> fn;
    };
    bool HasEvents(const std::string& trigger) const;
    void Play(const std::string& trigger);

    std::map<std::string, bool> bools_;
    std::vector<std::string> triggers_;  // in the order they were set
    std::vector<TimedEvent> events_;
    std::string playing_;
    double playingSince_ = 0.0;
};

}  // namespace engine
