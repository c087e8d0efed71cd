/*
 * Pulls a collectable a fifth of the remaining way to its collector each fixed step, scaled along
 * its curve, then snaps it there and reports arrival.
 */
#include "world/ExtendetCollectable.h"

#include "engine/base/Curve.h"

namespace Varn::Generic {

engine::Routine ExtendetCollectable::ConnectToCollector(engine::Ref<ICollectable> collectable,
                                                        engine::Ref<ICollector> collector,
                                                        ConnectCallback actionOnConnect,
                                                        ConnectCallback actionOnLost) {
    auto distance = [&] {
        return engine::SqrMagnitude(collector->Position() - collectable->Position());
    };
    if (!collector || !collectable) co_return;
    const float startDistance = distance();
    float currentDistance = startDistance;
    const engine::Vec3 startScale = collectable->Scale();
    collectable->SetisMoving(true);

    // Squared distance: the glide ends within half a unit, as steps of a fifth alone would never
    // quite arrive.
    while (currentDistance > 0.25f) {
        currentDistance = distance();
        const engine::Vec3 p = collectable->Position();
        collectable->SetPosition(p + (collector->Position() - p) * 0.2f);
        // startDistance exceeds 0.25 whenever the loop runs, so this never divides by zero.
        collectable->SetScale(
            startScale * collectable->Curve().Evaluate(1.0f - currentDistance / startDistance));
        co_await engine::WaitFixedStep();
        // The collector can vanish during the wait, so this must precede the next distance() call.
        if (!collector) {
            collectable->SetScale(startScale);
            collectable->SetisMoving(false);
            actionOnLost(*collectable);
            co_return;
        }
    }

    collectable->SetPosition(collector->Position());
    collectable->SetScale(startScale);
    actionOnConnect(*collectable);
    // The callback may have destroyed it.
    if (collectable) collectable->SetisMoving(false);
}

}  // namespace Varn::Generic
