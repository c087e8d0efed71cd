#pragma once

#include "world/Deactivator.h"

// A chest: pays its money into the level's unbanked money, then disappears.
class MoneyDebris : public Deactivator {
  public:
    int count = 0;

    // A hidden chest has paid already (or was never in play) and pays nothing.
    void Deactivate() override;
};
