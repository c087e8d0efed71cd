#pragma once

#include "engine/objects/Behaviour.h"

// A diagnostic button: opens the ad service's mediation debugger.
class ShowMERD : public engine::Behaviour {
  public:
    void Show();
};
