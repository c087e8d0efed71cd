#pragma once

#include "engine/objects/SceneObject.h"
#include "engine/objects/Template.h"
#include "world/Bag.h"

namespace Varn::GeneratorNameSpace {

// The numbers and the two pools from which the generator builds one stage.
class StageSetting {
  public:
    // The most of each number that the game can afford, about a hundred times what the shipped
    // stages use: every tile, unit, chest and mine is an object of its own, so these keep a
    // stage's memory and step time bounded (a stage with every number at its most peaked at
    // about 300 MB in the simulator, against under 20 MB for a shipped one). The settings reader
    // refuses anything above them; the README lists them.
    static constexpr int MaxGameArea = 1000;       // a grid side beyond this would not fit
    static constexpr int MaxDebrisCount = 2000;    // free tile groups
    static constexpr int MaxDebrisSize = 20;       // tiles in one free group
    static constexpr int MaxDrowersCount = 2000;   // drowning units
    static constexpr int MaxEnemesCount = 100;     // enemy groups
    static constexpr int MaxEnemySize = 100;       // tiles of one enemy group
    static constexpr int MaxEnemyInfluence = 200;  // units of one enemy group
    static constexpr int MaxChests = 500;
    static constexpr int MaxMines = 500;
    static constexpr int MaxBossSize = 500;         // tiles of the boss's group
    static constexpr int MaxBossInfluence = 2000;   // units of the boss's group
    static constexpr int MaxTimeBeforeBoss = 3600;  // seconds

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
