/*
 * Stores or clears a slot's unit and picks a random standing point around the slot's centre.
 */
#include "world/UnitContainer.h"

#include "engine/world/Random.h"
#include "world/Unit.h"

namespace Varn::UnitNamespace {

engine::Vec3 UnitContainer::ConnectUnit(Unit* unit) {
    StoredUnit = unit;
    if (!unit) return engine::Vec3{0.0f};
    // This makes the unit empty its former slot.
    unit->SetCurrentContainer(this);
    const engine::Vec2 r = engine::Random::InsideUnitCircle();
    return Position + engine::Vec3{r.x * Size * 0.4f, 0.0f, r.y * Size * 0.4f};
}

}  // namespace Varn::UnitNamespace
