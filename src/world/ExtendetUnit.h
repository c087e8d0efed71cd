#pragma once

#include "engine/base/Handle.h"
#include "engine/objects/Routine.h"
#include "world/ICollectable.h"
#include "world/ICollector.h"

namespace Varn::UnitNamespace {

class Unit;

// The run of a claimed unit towards the tile that took it.
struct ExtendetUnit {
    static engine::Routine ConnectUnitToIsland(engine::Ref<Unit> collectable,
                                               engine::Ref<Generic::ICollector> collector,
                                               Generic::ConnectCallback actionOnConnect);
};

}  // namespace Varn::UnitNamespace
