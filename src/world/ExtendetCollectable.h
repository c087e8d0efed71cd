#pragma once

#include "engine/base/Handle.h"
#include "engine/objects/Routine.h"
#include "world/ICollectable.h"
#include "world/ICollector.h"

namespace Varn::Generic {

// The glide of a claimed tile onto the cell beside its claimer.
struct ExtendetCollectable {
    // Runs as a routine of the collectable. When the collector is gone before arrival the
    // collectable stops where it is, gets its start scale back and `actionOnLost` runs instead.
    static engine::Routine ConnectToCollector(engine::Ref<ICollectable> collectable,
                                              engine::Ref<ICollector> collector,
                                              ConnectCallback actionOnConnect,
                                              ConnectCallback actionOnLost = {});
};

}  // namespace Varn::Generic
