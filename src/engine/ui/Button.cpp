/*
 * Lets a click through to the listeners only while Accepts() holds.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!Accepts()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
