#pragma once

#include <vector>

#include "world/GenericIsland.h"
#include "world/UnitContainer.h"

namespace Varn::IslandsNamespace {

// A tile with unit slots: takes free units, seats them, shares its surplus with a newcomer.
class UnitsIsland : public GenericIsland {
  public:
    std::vector<UnitNamespace::UnitContainer> Units;

    virtual int UnitCount() const;
    int GetEmptyUnitContainerCount() const;
    UnitNamespace::UnitContainer* GetRandomEmptyUnitContainer();
    UnitNamespace::UnitContainer* GetRandomNotEmptyUnitContainer();

    void OnUnitTake(engine::Collider& other) override;
    bool TakesUnits() const override { return true; }
    void OnUnitConnectToThis(Unit& unit) override;
    void OnIslandConnectToThis(GenericIsland& island) override;
    void OnDrawGizmos(engine::Gizmos& gizmos) override;
    void OnCreate() override;

  private:
    void OnUnitArrived(Unit& unit);
};

}  // namespace Varn::IslandsNamespace
