#pragma once

#include "world/Deactivator.h"

// A mine. Touching it only plays its animation: it keeps its cell and stays in the water.
class Explosive : public Deactivator {
  public:
    void Deactivate() override {}
};
