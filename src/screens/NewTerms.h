#pragma once

#include "engine/objects/Behaviour.h"

// A diagnostic: logs how many days have passed since the rate-us panel was last offered.
class NewTerms : public engine::Behaviour {
  public:
    void Time();
};
