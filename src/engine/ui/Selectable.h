#pragma once

#include "engine/ui/UiElement.h"

namespace engine {

// An element the player can operate.
class Selectable : public UiElement {
  public:
    bool interactable = true;
    // Whether player input reaches it now.
    bool Accepts() const { return interactable && IsActiveAndEnabled(); }
};

}  // namespace engine
