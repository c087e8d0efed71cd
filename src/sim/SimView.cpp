/*
 * Takes a snapshot of the running stage for the bot and the tracker. Take copies the player's own
 * figures first, then sorts the scene's behaviours into free tiles, free units, chests and other
 * groups. Positions are copied as values, while each group also keeps a reference to its live
 * object, which the tracker uses to notice when it is gone.
 */
#include "sim/SimView.h"

#include "engine/world/World.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "world/GenericIsland.h"
#include "world/MoneyDebris.h"
#include "world/Tags.h"
#include "world/Unit.h"

namespace sim {

using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;

// Three units with 10, 10 and 4 health give 3 * 24 = 72. Empty slots and units without health are
// skipped, and a group with none left has strength 0.
float SimView::StrengthOf(const ControlSystem& group) {
    int living = 0;
    float health = 0.0f;
    for (const auto& unit : group.Units) {
        if (!unit || unit->CurrentHealth() <= 0.0f) continue;
        ++living;
        health += unit->CurrentHealth();
    }
    return static_cast<float>(living) * health;
}

ControlSystem* SimView::BossOf(const Varn::GeneratorNameSpace::Generator& generator) {
    // Climbs from the boss's transform to the nearest ancestor, itself included, that carries a
    // group; without a boss transform the loop never starts.
    for (engine::Transform* p = generator.bossTransf.Get(); p; p = p->Parent())
        if (auto* group = p->GetObject().GetBehaviour<ControlSystem>()) return group;
    return nullptr;
}

SimView SimView::Take(const Varn::IslandsNamespace::PlayerIslands& player,
                      const Varn::GeneratorNameSpace::Generator& generator) {
    SimView view;
    for (const auto& tile : player.Islands)
        if (tile) view.ownTiles.push_back(tile->IslandPosition());
    // Counts entries of the list, including any that StrengthOf skips.
    view.ownUnits = static_cast<int>(player.Units.size());
    view.ownStrength = StrengthOf(player);
    view.fighting = player.Lock;
    view.areaSize = player.AreaSize();

    // One walk over the scene: the game has thousands of behaviours late in a level.
    const ControlSystem* boss = BossOf(generator);
    for (engine::Behaviour* b : engine::FindAll<engine::Behaviour>()) {
        const engine::SceneObject& o = b->GetObject();
        if (auto* tile = dynamic_cast<GenericIsland*>(b)) {
            if (o.CompareTag(Tags::NeutralIsland)) view.freeTiles.push_back(tile->IslandPosition());
        } else if (dynamic_cast<Varn::UnitNamespace::Unit*>(b)) {
            if (o.CompareTag(Tags::NeutralUnit))
                view.freeUnits.push_back(o.GetTransform().Position());
        } else if (dynamic_cast<MoneyDebris*>(b)) {
            view.chests.push_back(o.GetTransform().Position());
        } else if (auto* group = dynamic_cast<ControlSystem*>(b)) {
            // The player's group is already covered by the own fields.
            if (group == &player || group->Islands.empty()) continue;
            Group g;
            g.group = group;
            for (const auto& t : group->Islands)
                if (t) g.tiles.push_back(t->IslandPosition());
            // A list holding nothing but empty slots passes the check above; this one ensures that
            // every group in the view has a position.
            if (g.tiles.empty()) continue;
            g.units = static_cast<int>(group->Units.size());
            g.strength = StrengthOf(*group);
            g.enemy = dynamic_cast<Varn::Utility::FreeInputIslandSystem*>(group) != nullptr;
            // `group` is never null here, so without a boss no group is marked.
            g.boss = group == boss;
            view.groups.push_back(std::move(g));
        }
    }
    return view;
}

}  // namespace sim
