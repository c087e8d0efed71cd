#pragma once

#include "engine/base/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A pressable element; its label and look are elements on the same object or its children.
class Button : public Selectable {
  public:
    EventList<> onClick;

    // A click by the player (through World::PostUiEvent) or by a bot: fires onClick only while
    // the button is interactable, enabled and active. Returns whether it fired.
    bool Click();
};

}  // namespace engine
