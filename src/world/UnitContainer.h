#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace Varn::UnitNamespace {

class Unit;

// One unit slot of a tile.
struct UnitContainer {
    engine::Ref<Unit> StoredUnit;
    engine::Vec3 Position{0.0f};  // relative to the tile's centre
    float Size = 1.0f;
    // The tile that holds this slot; units check it before they touch the slot.
    engine::Handle owner{};

    // A unit hidden after its death still fills its slot.
    bool isEmpty() const { return !StoredUnit; }

    // Seats `unit` here (none empties the slot) and returns where it is to stand, relative to
    // the tile: within 0.4 x Size of the slot's centre.
    engine::Vec3 ConnectUnit(Unit* unit);
};

}  // namespace Varn::UnitNamespace
