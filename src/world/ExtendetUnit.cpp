#include "world/ExtendetUnit.h"

#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Time.h"
#include "world/Tags.h"
#include "world/Unit.h"

namespace Varn::UnitNamespace {

engine::Routine ExtendetUnit::ConnectUnitToIsland(engine::Ref<Unit> collectable,
                                                  engine::Ref<Generic::ICollector> collector,
                                                  Generic::ConnectCallback actionOnConnect) {
    if (!collectable) co_return;
    collectable->SetisMoving(true);
    for (;;) {
        if (!collector) {
            // The tile that took the unit is gone: the unit is free again where it stopped.
            collectable->GetObject().SetTag(Tags::NeutralUnit);
            collectable->SetisMoving(false);
            co_return;
        }
        const engine::Vec3 delta = collector->Position() - collectable->Position();
        if (engine::SqrMagnitude(delta) <= 2.0f) break;
        collectable->SetPosition(collectable->Position() + engine::Normalized(delta) * 10.0f *
                                                               engine::Time::FixedDeltaTime());
        co_await engine::WaitFixedStep();
    }
    actionOnConnect(*collectable);
    // A unit that was sent walking to its slot stays moving until it gets there.
    if (collectable && !collectable->Walking()) collectable->SetisMoving(false);
}

}  // namespace Varn::UnitNamespace
