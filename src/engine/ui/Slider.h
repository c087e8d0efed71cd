#pragma once

#include "engine/base/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value from 0 to 1 the player drags; the front end applies drags only while it Accepts().
class Slider : public Selectable {
  public:
    EventList<float> onValueChanged;

    float Value() const { return value_; }
    // Clamps to 0 to 1 and fires onValueChanged when the value changes. A value that is not a
    // number is refused with a log line.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

  private:
    bool Accept(float& value) const;
    float value_ = 0.0f;
};

}  // namespace engine
