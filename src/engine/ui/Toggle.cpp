/*
 * Stores the new value before notifying, so a listener that asks IsOn already sees it.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

bool Toggle::Click() {
    if (!Accepts()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace engine
