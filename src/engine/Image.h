#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/UiElement.h"

namespace engine {

// A filled rectangle, tinted by `color`; with a sprite name, the front end draws that picture.
class Image : public UiElement {
  public:
    Color color{};
    std::string sprite;  // empty: a plain rectangle
};

}  // namespace engine
