#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/look/Camera.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/objects/Template.h"
#include "engine/ui/Image.h"
#include "levels/LevelSetting.h"
#include "world/Node.h"

class StartScreen;

namespace Varn::IslandsNamespace {
class ControlSystem;
}

namespace Varn::GeneratorNameSpace {

// Builds every stage: clears the last one's leftovers, lays the grid, scatters free tiles,
// debris groups, drowning units, chests, mines and enemies, and brings the boss after its
// countdown. Also the two reinforcements that rewarded ads pay for.
class Generator : public engine::Behaviour {
  public:
    // After this many draws the search for a cell outside the extended view takes any cell.
    static constexpr int OutsideViewDraws = 300;

    int CurrentLevelId = 0;
    int CurrentStageId = 0;
    int CurrentSize = 0;
    std::vector<LevelSetting> Levels;
    const StageSetting& CurrentStage() const { return currentStage_; }
    const engine::Template* explosivBarrel = nullptr;
    const engine::Template* chest = nullptr;
    const engine::Template* enemyIsland = nullptr;
    const engine::Template* bossIslandPrefab = nullptr;
    engine::Ref<engine::Transform> bossTimer;
    engine::Ref<engine::Transform> bossMarker;
    engine::Ref<engine::Image> bossMarkerImage;
    engine::Ref<StartScreen> screenStart;
    engine::Ref<engine::SceneObject> boss;
    engine::Ref<engine::Transform> bossTransf;
    engine::Vec3 bossMarkerPos{0.0f};
    engine::Ref<engine::Transform> zoneMask;
    engine::Ref<engine::Camera> mainCamera;
    // The grid, indexed [x][y]; cells are shared so that an occupant's link reads as gone once
    // the next stage lays a new grid.
    std::vector<std::vector<std::shared_ptr<Generic::Node>>> nodes;
    std::vector<std::shared_ptr<Generic::Node>> emptyNodes;
    std::vector<std::shared_ptr<Generic::Node>> nonEmptyNodes;

    // Where cell (x, y) of a grid of side `size` stands: cells 2.0 apart from (-size, 0, -size).
    static engine::Vec3 CellPosition(int x, int y, int size) {
        return engine::Vec3{2.0f * x - size, 0.0f, 2.0f * y - size};
    }
    // Whether `camera` sees `position` within its view widened by a tenth on each side, where
    // neither enemies nor the boss may appear.
    static bool InExtendedView(const engine::Camera& camera, const engine::Vec3& position);

    void StartStage(int level, int stage);
    void Clean();
    void Generate();
    void SendStageFinishEvent(bool isWin);
    void HelpPlayer();
    void SpawnHelp();
    void HelpOnEndStage();

    void OnFixedStep() override;
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

  private:
    void GenerateIsland();
    void GenerateDrowners();
    void GenerateChests();
    void GenerateExplosive();
    void GenerateEnemy();
    IslandsNamespace::ControlSystem* CreateIsland(int debrisSize, const std::string& name,
                                                  const std::shared_ptr<Generic::Node>& node,
                                                  const engine::Template* spawnObject);
    void SendStageStartEvent();
    engine::Routine TimerProcess();
    void CallBoss();
    void UpdateMarker();

    // A free cell's index in emptyNodes, or -1 when none is left (logged with the `left`
    // placements of this kind that are skipped).
    int TakeFreeCell(const char* what, int left);
    // A free cell outside the camera's view widened by a tenth on each side; after
    // OutsideViewDraws draws any free cell (logged). None when no cell is free.
    std::shared_ptr<Generic::Node> TakeCellOutsideView(const char* what, int left);
    bool InExtendedView(const engine::Vec3& position) const;
    // Places a copy of `tmpl` under the generator on emptyNodes[index] and moves the cell to
    // nonEmptyNodes.
    void PlaceObject(int index, const engine::Template& tmpl);
    // `count` copies of `tmpl` on free cells, as the chests and the mines are placed.
    void PlaceCopies(int count, const engine::Template* tmpl, const char* what);
    void TakeCell(const std::shared_ptr<Generic::Node>& node);
    // A free tile drawn from the pool, under the generator on `cell`, which it takes.
    void PlaceFreeTile(const std::shared_ptr<Generic::Node>& cell);
    // k drowning units drawn from the pool, at `position` at the scene's root.
    void DropUnits(int count, const engine::Vec3& position);
    engine::SceneObject* CopyAtRoot(const engine::Template* tmpl, const engine::Vec3& position);

    StageSetting currentStage_;
};

}  // namespace Varn::GeneratorNameSpace
