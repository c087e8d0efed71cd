#pragma once

#include "engine/objects/Behaviour.h"

// On the close button of the panel shown while a rewarded ad loads.
class CloseAdScreenButton : public engine::Behaviour {
  public:
    void CloseAd();
};
