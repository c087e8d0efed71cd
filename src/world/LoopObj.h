#pragma once

#include "engine/objects/Behaviour.h"
#include "engine/ui/Joystick.h"

// A hint that goes away at the player's first steering: a touch, or a stick pushed by keys or
// a gamepad.
class LoopObj : public engine::Behaviour {
  public:
    engine::Ref<engine::Joystick> stick;  // the one keys and a gamepad push

    void OnFrame() override;
};
