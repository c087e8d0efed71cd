/*
 * Seats units in a tile's slots and evens them out between tiles. A unit taken by OnUnitTake
 * travels first; OnUnitArrived then adds it to the group, and OnUnitConnectToThis gives it a
 * random free slot and sends it there. The same seating step moves surplus units to a newly joined
 * tile, where taking the new slot empties the old one.
 */
#include "world/UnitsIsland.h"

#include <cmath>

#include "engine/look/Gizmos.h"
#include "engine/world/Random.h"
#include "islands/ControlSystem.h"
#include "levels/LevelManager.h"
#include "world/Tags.h"
#include "world/Unit.h"

namespace Varn::IslandsNamespace {

using UnitNamespace::UnitContainer;

void UnitsIsland::OnCreate() {
    GenericIsland::OnCreate();
    // Units use this handle to tell whether the slot's memory still exists, so slots added after
    // this point would lack it.
    for (auto& slot : Units) slot.owner = GetHandle();
}

int UnitsIsland::UnitCount() const {
    int count = 0;
    for (const auto& slot : Units) count += slot.isEmpty() ? 0 : 1;
    return count;
}

int UnitsIsland::GetEmptyUnitContainerCount() const {
    // The qualified call counts the slots really filled, even where a subclass overrides
    // UnitCount.
    return static_cast<int>(Units.size()) - UnitsIsland::UnitCount();
}

namespace {
// The same draw as picking from a list of the matching slots, without making the list.
UnitContainer* RandomSlot(std::vector<UnitContainer>& slots, bool empty) {
    int matching = 0;
    for (auto& slot : slots) matching += slot.isEmpty() == empty ? 1 : 0;
    if (matching == 0) return nullptr;
    int pick = engine::Random::Range(0, matching);
    // pick counts down on matching slots alone. With full, empty, empty and a pick of 1 for an
    // empty slot, the first empty one lowers it to 0 and the second is returned.
    for (auto& slot : slots)
        if (slot.isEmpty() == empty && pick-- == 0) return &slot;
    return nullptr;
}
}  // namespace

UnitContainer* UnitsIsland::GetRandomEmptyUnitContainer() {
    return RandomSlot(Units, true);
}
UnitContainer* UnitsIsland::GetRandomNotEmptyUnitContainer() {
    return RandomSlot(Units, false);
}

void UnitsIsland::OnUnitTake(engine::Collider& other) {
    if (GetEmptyUnitContainerCount() == 0) return;
    engine::SceneObject& target = other.GetObject();
    // The tag changes before the motion starts; OnUnitArrived sets it back if the tile has no
    // group by then.
    target.SetTag(Tags::Unit);
    closestSide = nullptr;
    auto* collectable = target.GetBehaviour<Generic::ICollectable>();
    if (!collectable) return;
    engine::Ref<UnitsIsland> self{this};
    collectable->OnTakeBy(*this,
                          Generic::ConnectCallback{self, [self](Generic::ICollectable& c) {
                                                       if (auto* unit = dynamic_cast<Unit*>(&c))
                                                           self->OnUnitArrived(*unit);
                                                   }});
}

void UnitsIsland::OnUnitArrived(Unit& unit) {
    if (!islandSystem) {
        // No group to join: the unit is free again where it stopped.
        unit.GetObject().SetTag(Tags::NeutralUnit);
        return;
    }
    islandSystem->AddUnit(unit);
    OnUnitConnectToThis(unit);
    if (islandSystem) unit.Paint(LevelManager::GetColorUnit(islandSystem->IslandSkinID()));
}

void UnitsIsland::OnUnitConnectToThis(Unit& unit) {
    UnitContainer* slot = GetRandomEmptyUnitContainer();
    // The free slot seen in OnUnitTake may have been filled while this unit was still travelling.
    if (!slot) return;
    const engine::Vec3 offset = slot->ConnectUnit(&unit);
    unit.MoveUnit(GetTransform().LocalPosition() + offset, this, {});
}

void UnitsIsland::OnIslandConnectToThis(GenericIsland& island) {
    auto* other = dynamic_cast<UnitsIsland*>(&island);
    if (!other || UnitCount() <= other->UnitCount()) return;
    // Half the difference, rounded down: 5 units against 2 gives 1 move, leaving 4 and 3. A draw
    // that hits a moving unit uses up its turn, so fewer may go.
    const int n = static_cast<int>(std::floor((UnitCount() - other->UnitCount()) * 0.5f));
    for (int i = 0; i < n; ++i) {
        UnitContainer* slot = GetRandomNotEmptyUnitContainer();
        if (!slot || !slot->StoredUnit) continue;
        Unit& unit = *slot->StoredUnit;
        if (!unit.isMoving()) other->OnUnitConnectToThis(unit);
    }
}

void UnitsIsland::OnDrawGizmos(engine::Gizmos& gizmos) {
    const engine::Vec3 centre = IslandPosition();
    for (const auto& slot : Units) {
        gizmos.color =
            slot.isEmpty() ? engine::Gizmos::Color{1, 0, 1, 1} : engine::Gizmos::Color{1, 1, 0, 1};
        gizmos.DrawWireCube(centre + slot.Position, engine::Vec3{slot.Size});
    }
}

}  // namespace Varn::IslandsNamespace
