#pragma once

#include "world/UnitsIsland.h"

namespace Varn::UnitNamespace {
class StaticUnit;
}

namespace Varn::IslandsNamespace {

// A turret tile: its own gunner joins the owner's army together with the tile.
class TurrelIsland : public UnitsIsland {
  public:
    engine::Ref<UnitNamespace::StaticUnit> SelfUnit;

    // A turret with its gunner always counts as full.
    int UnitCount() const override;
    void OnTakeBy(Generic::ICollector& collector,
                  Generic::ConnectCallback actionOnConnect) override;
    void OnIslandConnectToThis(GenericIsland& island) override;
};

}  // namespace Varn::IslandsNamespace
