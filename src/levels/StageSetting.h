#pragma once

#include "engine/World.h"
#include "world/Bag.h"

namespace Varn::GeneratorNameSpace {

// The numbers and the two pools from which the generator builds one stage.
class StageSetting {
  public:
    // A grid side beyond this would not fit in memory; the settings reader refuses it.
    static constexpr int MaxGameArea = 1000;

    int GameArea = 0;
    int DebrisCount = 0;
    int DebrisSize = 0;
    Utility::Bag<const engine::Template*> Debris;  // island tile templates
    int DrowersCount = 0;
    Utility::Bag<const engine::Template*> Drowers;  // drowning unit templates
    int EnemesCount = 0;
    int EnemySize = 0;
    int EnemyInfluence = 0;
    int Chests = 0;
    int Mines = 0;
    int BossSize = 0;
    int BossInfluence = 0;
    int TimeBeforeBoss = 0;

    // Recomputes the stored running totals of both pools, while authoring.
    void Reoreder() {
        Drowers.Reorder();
        Debris.Reorder();
    }
};

}  // namespace Varn::GeneratorNameSpace
