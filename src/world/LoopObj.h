#pragma once

#include "engine/Behaviour.h"

// A hint that goes away at the player's first touch.
class LoopObj : public engine::Behaviour {
  public:
    void OnFrame() override;
};
