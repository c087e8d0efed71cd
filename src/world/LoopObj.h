#pragma once

#include "engine/Behaviour.h"

// A hint that goes away at the player's first steering: a touch, or a stick pushed by keys or
// a gamepad.
class LoopObj : public engine::Behaviour {
  public:
    void OnFrame() override;
};
