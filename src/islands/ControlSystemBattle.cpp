// The battle and unit-move operations of ControlSystem.
#include <limits>

#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Random.h"
#include "islands/ControlSystem.h"
#include "islands/GenericAI.h"
#include "islands/IslandSystem.h"
#include "world/Unit.h"
#include "world/UnitsIsland.h"

namespace Varn::IslandsNamespace {

using engine::Vec3;

namespace {
// Calls `fn` on each neighbour of a unit's tile that could seat one more unit, in side order.
// Walked in place: a battle or a unit's stroll should not build lists on the heap.
template <class F>
void ForEachFreeNeighbour(const UnitsIsland& tile, F fn) {
    for (const auto& side : tile.SideTiles) {
        auto* u = dynamic_cast<UnitsIsland*>(side.connectedIsland.Get());
        if (u && u->GetEmptyUnitContainerCount() > 0) fn(*u);
    }
}

void SendTo(Unit& unit, UnitsIsland& tile, engine::Callback<> onArrival) {
    UnitNamespace::UnitContainer* slot = tile.GetRandomEmptyUnitContainer();
    const Vec3 target = tile.GetTransform().LocalPosition() + slot->ConnectUnit(&unit);
    unit.MoveUnit(target, &tile, std::move(onArrival));
}
}  // namespace

void ControlSystem::StartBattle(engine::Ref<ControlSystem> targetIsland, Vec3 contactPoint) {
    if (!AI::GenericAI::Move || Lock || !targetIsland) return;
    if (!targetIsland->Units.empty()) {
        SetUnitNearTo(contactPoint);
        StartRoutine(BattleProcess(targetIsland));
    } else {
        targetIsland->DisableIsland(SystemTransform->Position());
    }
}

engine::Routine ControlSystem::BattleProcess(engine::Ref<ControlSystem> targetIsland) {
    Lock = true;
    co_await engine::WaitUntil(
        [this, targetIsland] { return Ready() && (!targetIsland || targetIsland->Ready()); });
    co_await engine::WaitSeconds(1.0f);
    OnStartBattle();
    for (size_t i = 0; i < Units.size(); ++i) Action(Units[i], targetIsland);

    // Volleys: the target list is the target's own unit list, read through its handle, so
    // deaths and joins show at once and nothing is read once the target is gone.
    while (targetIsland && !targetIsland->Units.empty()) {
        std::vector<engine::Ref<Unit>>& targets = targetIsland->Units;
        {
            // The target's score is counted once for the volley rather than at every hit, and
            // before the wait: a dead unit leaves the list at zero health, so the count comes
            // out as it did after the last hit.
            const IslandSystem::ScoreBatch batch(targetIsland.Get());
            for (size_t i = targets.size(); i-- > 0;) {
                if (i >= targets.size()) continue;
                const float power =
                    static_cast<float>(Units.size()) * 0.1f / static_cast<float>(targets.size());
                engine::Ref<Unit> target = targets[i];
                if (target) target->Hit(power);
                if (!target || target->CurrentHealth() <= 0.0f) {
                    if (target) {
                        target->ShowFall();
                        target->GetObject().SetActive(false);
                    }
                    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
        co_await engine::WaitSeconds(0.1f);
    }
    OnEndBattle();
    Lock = false;
    PutAllUnitsToRandomTiles();
    if (targetIsland) targetIsland->DisableIsland(SystemTransform->Position());
}

void ControlSystem::Action(engine::Ref<Unit> unit, engine::Ref<ControlSystem> targetIsland) {
    if (!unit || !targetIsland) return;
    // Only living targets: a shot at a dead one would end at once and pick again.
    const auto isLiving = [](const engine::Ref<Unit>& t) { return t && t->CurrentHealth() > 0.0f; };
    const std::vector<engine::Ref<Unit>>& units = targetIsland->Units;
    int living = 0;
    for (const auto& t : units) living += isLiving(t) ? 1 : 0;
    if (living == 0) return;
    int pick = engine::Random::Range(0, living);
    engine::Ref<Unit> target;
    for (const auto& t : units) {
        if (isLiving(t) && pick-- == 0) {
            target = t;
            break;
        }
    }
    engine::Ref<ControlSystem> self{this};
    unit->StartRoutine(
        unit->Damage(target, 0.7f, engine::Callback<>{self, [self, unit, targetIsland] {
                                                          self->Action(unit, targetIsland);
                                                      }}));
}

void ControlSystem::SetUnitNearTo(Vec3 contactPoint) {
    engine::Ref<ControlSystem> self{this};
    for (size_t i = 0; i < Units.size(); ++i) {
        engine::Ref<Unit> unit = Units[i];
        if (!unit || !unit->CurrentIsland) continue;
        UnitsIsland* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        ForEachFreeNeighbour(*unit->CurrentIsland, [&](UnitsIsland& c) {
            const float d = engine::SqrMagnitude(c.IslandPosition() - contactPoint);
            if (d < bestDistance) {
                best = &c;
                bestDistance = d;
            }
        });
        if (!best) continue;
        unit->StopAllRoutines();
        unit->Stop();
        SendTo(*unit, *best, engine::Callback<>{self, [self] { ++self->battleCounter; }});
    }
}

void ControlSystem::PutUnitToRandomTiles() {
    if (Lock || Units.empty()) return;
    engine::Ref<Unit> unit =
        Units[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Units.size())))];
    if (!unit || !unit->CurrentIsland || unit->isMoving()) return;
    int candidates = 0;
    ForEachFreeNeighbour(*unit->CurrentIsland, [&](UnitsIsland&) { ++candidates; });
    if (candidates == 0) return;
    int left = engine::Random::Range(0, candidates);
    UnitsIsland* pick = nullptr;
    ForEachFreeNeighbour(*unit->CurrentIsland, [&](UnitsIsland& c) {
        if (left-- == 0) pick = &c;
    });
    SendTo(*unit, *pick, {});
}

void ControlSystem::PutAllUnitsToRandomTiles() {
    for (size_t i = 0; i < Units.size(); ++i) PutUnitToRandomTiles();
}

engine::Routine ControlSystem::RandomUnitsMove() {
    co_await engine::WaitSeconds(3.0f);
    for (;;) {
        PutUnitToRandomTiles();
        PutUnitToRandomTiles();
        co_await engine::WaitSeconds(3.0f);
    }
}

}  // namespace Varn::IslandsNamespace
