/*
 * Builds a stage on a square grid of cells. StartStage clears the previous objects, copies the
 * chosen stage's settings, lays the grid, places debris, drowning units, chests, mines and
 * enemies, and then starts the boss countdown. The placement steps share one pool, emptyNodes: a
 * step draws a cell at random, and the helper that fills it moves it to nonEmptyNodes. Order
 * therefore matters, since early steps can use up the cells and later ones then log what they
 * skip.
 */
#include "levels/Generator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/look/Gizmos.h"
#include "engine/world/Prefs.h"
#include "engine/world/Random.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "islands/GenericAI.h"
#include "islands/IslandSystem.h"
#include "levels/LevelEvents.h"
#include "levels/LevelManager.h"
#include "screens/StoredKeys.h"
#include "world/GenericIsland.h"
#include "world/Tags.h"

namespace Varn::GeneratorNameSpace {

using engine::Vec3;
using Generic::Node;
using IslandsNamespace::ControlSystem;
using IslandsNamespace::GenericIsland;
using IslandsNamespace::IslandSystem;

void Generator::StartStage(int level, int stage) {
    engine::Time::SetTimeScale(1.0f);
    Clean();
    if (Levels.empty()) {
        engine::Log::Error("StartStage: the generator has no level settings");
        return;
    }
    // Keeps the index within the loaded levels and at 4 or below: with 3 levels loaded, a request
    // for level 4 plays index 2.
    level = std::clamp(level, 0, std::min(4, static_cast<int>(Levels.size()) - 1));
    CurrentLevelId = level;
    CurrentStageId = stage;
    currentStage_ = Levels[static_cast<size_t>(level)].GetStage(stage);
    // Counted before the event is sent, because the event's parameters read this same stored
    // count.
    StoredKeys::Count(StoredKeys::StageStartCountAllTime);
    SendStageStartEvent();
    Generate();
    GenerateIsland();
    GenerateDrowners();
    GenerateChests();
    GenerateExplosive();
    GenerateEnemy();
    // One countdown per stage: an earlier stage's that never reached its boss ends here.
    StopAllRoutines();
    // Started after the stop, which would end this countdown too, and after the placements: with
    // no time before the boss, CallBoss needs the finished grid at once.
    StartRoutine(TimerProcess());
}

// Children are destroyed from the last down to index 1, so child 0 stays: with 4 children, 3, 2
// and 1 go. Copies made without a parent, such as enemy groups and dropped units, are not reached
// here.
void Generator::Clean() {
    AI::GenericAI::Move = true;
    if (bossMarker) bossMarker->GetObject().SetActive(false);
    engine::Transform& self = GetTransform();
    for (size_t i = self.ChildCount(); i-- > 1;) engine::Destroy(self.GetChild(i).GetObject());
}

// A negative GameArea counts as 0 and gives an empty grid. The cells and both lists are replaced
// together, as they must describe the same grid.
void Generator::Generate() {
    AI::GenericAI::Move = true;
    const int s = std::max(0, currentStage_.GameArea);
    CurrentSize = s;
    IslandsNamespace::LevelManager::SetSize(static_cast<float>(s));
    if (zoneMask) zoneMask->SetLocalScale(Vec3{static_cast<float>(s) / 5.0f});

    nodes.assign(static_cast<size_t>(s),
                 std::vector<std::shared_ptr<Node>>(static_cast<size_t>(s)));
    emptyNodes.clear();
    emptyNodes.reserve(static_cast<size_t>(s) * static_cast<size_t>(s));
    nonEmptyNodes.clear();
    nonEmptyNodes.reserve(32);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            nodes[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                std::make_shared<Node>(CellPosition(x, y, s), x, y);
    for (int x = 0; x < s; ++x)
        for (int y = 0; y < s; ++y)
            emptyNodes.push_back(nodes[static_cast<size_t>(x)][static_cast<size_t>(y)]);
}

void Generator::GenerateIsland() {
    for (int i = 0; i < currentStage_.DebrisCount; ++i) {
        const int index = TakeFreeCell("a debris placement", currentStage_.DebrisCount - i);
        if (index < 0) break;
        // Held by value: TakeCell erases from emptyNodes, and a reference into that list would
        // then name another cell.
        const std::shared_ptr<Node> cell = emptyNodes[static_cast<size_t>(index)];
        if (currentStage_.DebrisSize >= 2) {
            // Range leaves out its upper bound, so a DebrisSize of 6 gives 2 to 5 attempts around
            // the centre tile.
            const int n =
                engine::Random::Range(currentStage_.DebrisSize / 3, currentStage_.DebrisSize);
            CreateIsland(n, std::to_string(i), cell, nullptr);
            continue;
        }
        PlaceFreeTile(cell);
    }
}

void Generator::GenerateDrowners() {
    for (int i = 0; i < currentStage_.DrowersCount; ++i) {
        const int index = TakeFreeCell("a drowning unit", currentStage_.DrowersCount - i);
        if (index < 0) break;
        if (const engine::Template* unit = currentStage_.Drowers.GetRandom())
            PlaceObject(index, *unit);
    }
}

void Generator::GenerateChests() {
    PlaceCopies(currentStage_.Chests, chest, "a chest");
}

void Generator::GenerateExplosive() {
    PlaceCopies(currentStage_.Mines, explosivBarrel, "a mine");
}

void Generator::PlaceCopies(int count, const engine::Template* tmpl, const char* what) {
    for (int i = 0; i < count; ++i) {
        const int index = TakeFreeCell(what, count - i);
        if (index < 0) break;
        if (!tmpl) {
            engine::Log::Error(std::string{"Generator: no template for "} + what);
            return;
        }
        PlaceObject(index, *tmpl);
    }
}

void Generator::GenerateEnemy() {
    for (int i = 0; i < currentStage_.EnemesCount; ++i) {
        const std::shared_ptr<Node> cell =
            TakeCellOutsideView("an enemy", currentStage_.EnemesCount - i);
        if (!cell) break;
        const int influence = currentStage_.EnemyInfluence;
        // At least one unit is asked for: an influence of 5 gives 2 to 4, while an influence of 1
        // draws 0 and is raised to 1. The drop does not depend on the enemy template checked
        // below.
        DropUnits(std::max(1, engine::Random::Range(influence / 2, influence)), cell->Position);
        const int n = engine::Random::Range(currentStage_.EnemySize / 3, currentStage_.EnemySize);
        if (!enemyIsland) {
            engine::Log::Error("GenerateEnemy: the generator has no enemy template");
            continue;
        }
        CreateIsland(n, "Enemy" + std::to_string(i), cell, enemyIsland);
    }
}

// Makes a group at the node, either as a copy of the template or as a new object with one tile
// from the debris pool, and scatters loose tiles around it. debrisSize counts attempts rather than
// tiles, since a draw that hits an occupied cell is not repeated. Returns null when the template
// carries no IslandSystem.
ControlSystem* Generator::CreateIsland(int debrisSize, const std::string& name,
                                       const std::shared_ptr<Node>& node,
                                       const engine::Template* spawnObject) {
    IslandSystem* sys = nullptr;
    if (spawnObject) {
        engine::SceneObject& copy = engine::Copy(*spawnObject, nullptr, node->Position);
        sys = copy.GetBehaviour<IslandSystem>();
        if (!sys) {
            engine::Log::Error("CreateIsland: " + spawnObject->name + " has no island group");
            engine::Destroy(copy);
            return nullptr;
        }
    } else {
        engine::SceneObject& group = GetWorld().CreateObject("Island" + name);
        sys = &group.AddBehaviour<IslandSystem>();
    }
    sys->GetTransform().SetPosition(node->Position);

    if (!spawnObject) {
        if (const engine::Template* first = currentStage_.Debris.GetRandom()) {
            engine::SceneObject& copy = engine::Copy(*first, &sys->GetTransform(), node->Position);
            if (GenericIsland* tile = node->SetIsland(copy.GetBehaviour<GenericIsland>())) {
                // Group and tile are linked in both directions, and the cell is taken only once
                // the tile is accepted; a rejected copy is destroyed and its cell stays free.
                sys->Islands.emplace_back(tile);
                tile->islandSystem = sys;
                copy.SetTag(Tags::EnemyIsland);
                TakeCell(node);
            } else {
                engine::Log::Error("CreateIsland: " + first->name + " is not an island tile");
                engine::Destroy(copy);
            }
        }
    }

    const int last = CurrentSize - 1;
    for (int i = 0; i < debrisSize; ++i) {
        // Offsets run from -2 to 1 and are clamped to the grid, so from x = 0 a draw of -2 lands
        // on 0 again. An existing node means last is at least 0, which keeps the clamp bounds in
        // order.
        const int cx = std::clamp(node->x + engine::Random::Range(-2, 2), 0, last);
        const int cy = std::clamp(node->y + engine::Random::Range(-2, 2), 0, last);
        const std::shared_ptr<Node>& cell = nodes[static_cast<size_t>(cx)][static_cast<size_t>(cy)];
        if (cell->IsEmpty()) PlaceFreeTile(cell);
    }
    return sys;
}

void Generator::PlaceFreeTile(const std::shared_ptr<Node>& cell) {
    const engine::Template* tile = currentStage_.Debris.GetRandom();
    if (!tile) return;
    engine::SceneObject& copy = engine::Copy(*tile, &GetTransform(), cell->Position);
    if (cell->SetIsland(copy.GetBehaviour<GenericIsland>())) {
        TakeCell(cell);
    } else {
        engine::Log::Error("Generator: " + tile->name + " is not an island tile");
        engine::Destroy(copy);
    }
}

int Generator::TakeFreeCell(const char* what, int left) {
    if (emptyNodes.empty()) {
        // Cells only come back when their objects are collected, so the rest go too.
        engine::Log::Write(std::string{"Generator: no free cell left for "} + what + "; " +
                           std::to_string(left) + " skipped");
        return -1;
    }
    // The cell is drawn but not taken. The index holds until emptyNodes next changes, so it must
    // be used before any other placement.
    return engine::Random::Range(0, static_cast<int>(emptyNodes.size()));
}

bool Generator::InExtendedView(const engine::Camera& camera, const Vec3& position) {
    const Vec3 v = camera.WorldToViewportPoint(position);
    return v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
}

// Without a camera nothing counts as in view, so the first cell drawn is accepted.
bool Generator::InExtendedView(const Vec3& position) const {
    return mainCamera && InExtendedView(*mainCamera, position);
}

std::shared_ptr<Node> Generator::TakeCellOutsideView(const char* what, int left) {
    int index = TakeFreeCell(what, left);
    if (index < 0) return nullptr;
    // TakeFreeCell made draw 1, so the limit counts it: if the 300th cell is still in view, it is
    // used. Draws are independent and can hit the same cell again.
    for (int draws = 1; InExtendedView(emptyNodes[static_cast<size_t>(index)]->Position); ++draws) {
        if (draws >= OutsideViewDraws) {
            engine::Log::Write(std::string{"Generator: no free cell outside the view found for "} +
                               what + " in " + std::to_string(OutsideViewDraws) +
                               " draws; it goes on a cell in view");
            break;
        }
        index = engine::Random::Range(0, static_cast<int>(emptyNodes.size()));
    }
    return emptyNodes[static_cast<size_t>(index)];
}

void Generator::PlaceObject(int index, const engine::Template& tmpl) {
    const std::shared_ptr<Node> cell = emptyNodes[static_cast<size_t>(index)];
    engine::SceneObject& copy = engine::Copy(tmpl, &GetTransform(), cell->Position);
    cell->SetObject(&copy);
    nonEmptyNodes.push_back(cell);
    emptyNodes.erase(emptyNodes.begin() + index);
}

// The cell is searched for because callers hold a cell, not its index. node must not refer to an
// element of emptyNodes: the erase would shift the list and push_back would then add the wrong
// cell.
void Generator::TakeCell(const std::shared_ptr<Node>& node) {
    auto it = std::find(emptyNodes.begin(), emptyNodes.end(), node);
    if (it != emptyNodes.end()) emptyNodes.erase(it);
    nonEmptyNodes.push_back(node);
}

void Generator::DropUnits(int count, const Vec3& position) {
    for (int i = 0; i < count; ++i)
        if (const engine::Template* unit = currentStage_.Drowers.GetRandom())
            CopyAtRoot(unit, position);
}

engine::SceneObject* Generator::CopyAtRoot(const engine::Template* tmpl, const Vec3& position) {
    return tmpl ? &engine::Copy(*tmpl, nullptr, position) : nullptr;
}

void Generator::SendStageStartEvent() {
    LevelEvents::SendStageStart(CurrentStageId);
}

// Reads CurrentStageId, so it has to be called before StartStage moves on to the next stage.
void Generator::SendStageFinishEvent(bool isWin) {
    LevelEvents::SendStageFinish(isWin, CurrentStageId);
}

void Generator::OnDrawGizmos(engine::Gizmos& gizmos) {
    for (const auto& column : nodes) {
        for (const auto& cell : column) {
            gizmos.color = cell->IsEmpty() ? engine::Gizmos::Color{0.56f, 0.0f, 1.0f, 1.0f}
                                           : engine::Gizmos::Color{1.0f, 0.0f, 0.0f, 1.0f};
            // Cells stand 2.0 apart, so cubes 1.75 wide leave a gap of 0.25 between neighbours.
            gizmos.DrawWireCube(cell->Position, Vec3{1.75f, 0.0f, 1.75f});
        }
    }
}

}  // namespace Varn::GeneratorNameSpace
