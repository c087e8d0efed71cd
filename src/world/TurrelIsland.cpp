/*
 * A turret tile is claimed like other tiles, but its arrival callback is wrapped so that the
 * gunner enters the group right after the tile. While the gunner exists, the tile also skips the
 * base class's reaction to a newly joined tile.
 */
#include "world/TurrelIsland.h"

#include "islands/ControlSystem.h"
#include "levels/LevelManager.h"
#include "world/Unit.h"

namespace Varn::IslandsNamespace {

int TurrelIsland::UnitCount() const {
    // Reports the length of Units without asking the base class, whose count applies again once
    // the gunner is gone.
    if (SelfUnit) return static_cast<int>(Units.size());
    return UnitsIsland::UnitCount();
}

void TurrelIsland::OnTakeBy(Generic::ICollector& collector,
                            Generic::ConnectCallback actionOnConnect) {
    engine::Ref<TurrelIsland> self{this};
    GenericIsland::OnTakeBy(
        collector,
        Generic::ConnectCallback{
            self, [self, action = std::move(actionOnConnect)](Generic::ICollectable& c) {
                action(c);  // the claiming tile adds this tile to its group first
                // A group that is gone gets no gunner.
                if (!self || !self->SelfUnit || !self->islandSystem) return;
                UnitNamespace::StaticUnit& gunner = *self->SelfUnit;
                // Needs the group that the wrapped action has just given this tile, so it can't
                // move ahead of that call.
                self->islandSystem->AddUnit(gunner);
                if (gunner.UnitAnimator) gunner.UnitAnimator->SetTrigger("Onboat");
                gunner.Paint(LevelManager::GetColorUnit(self->islandSystem->IslandSkinID()));
            }});
}

void TurrelIsland::OnIslandConnectToThis(GenericIsland& island) {
    if (!SelfUnit) UnitsIsland::OnIslandConnectToThis(island);
}

}  // namespace Varn::IslandsNamespace
