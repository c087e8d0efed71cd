#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

// A filled rectangle, tinted by `color`; with a sprite name, the front end draws that picture.
class Image : public UiElement {
  public:
    Color color{};
    std::string sprite;  // empty: a plain rectangle
    // A panel that holds the pointer and the keys while it is up: nothing outside it can be
    // pressed or focused until it goes.
    bool modal = false;
};

}  // namespace engine
