#pragma once

#include "islands/IslandSystem.h"

namespace Varn::Utility {

// An enemy or boss group, steered through its input axis.
class FreeInputIslandSystem : public IslandsNamespace::IslandSystem {
  public:
    // About half of a beaten enemy's tiles sink; the rest are left on the water as free tiles.
    void DisableIsland(engine::Vec3 position) override;
    bool TakesFreeTiles() const override { return true; }
};

}  // namespace Varn::Utility
