/*
 * Both setters go through Accept, which clamps its argument in place, so value_ stays within 0 to
 * 1.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/objects/SceneObject.h"

namespace engine {

bool Slider::Accept(float& value) const {
    if (std::isnan(value)) {
        Log::Error("Slider on " + GetObject().Name() + ": refused a value that is not a number");
        return false;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    return true;
}

void Slider::SetValue(float value) {
    // Compared after clamping: setting 1.5 on a slider at 1 fires nothing.
    if (!Accept(value) || value == value_) return;
    // Stored first, so listeners reading Value() see the new value.
    value_ = value;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float value) {
    if (Accept(value)) value_ = value;
}

}  // namespace engine
