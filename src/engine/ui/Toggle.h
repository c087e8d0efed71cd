#pragma once

#include "engine/base/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. Its change event fires on every change of the value, whoever makes it.
class Toggle : public Selectable {
  public:
    EventList<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Fires onValueChanged when the value changes; setting the same value does nothing.
    void SetIsOn(bool on);
    // For showing a stored value without answering it as a change.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // The player's click: flips the value while the toggle accepts input.
    bool Click();

  private:
    bool isOn_ = false;
};

}  // namespace engine
