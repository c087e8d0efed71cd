#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/World.h"

namespace engine {
class Joystick;
}
namespace Varn::IslandsNamespace {
class PlayerIslands;
}

namespace testing_support {

// A busy stage built from the game's own templates, the way the stage generator lays one out:
// the player's group grown to 40 tiles with a full crew of soldiers, enemy groups of 5 to 20 tiles
// steered by their own wander, free tiles of every kind and drowning soldiers on the free cells of
// a square area of 30 x 30 cells, and a joystick that a script turns in slow circles. `scale`
// multiplies everything but the player's group and doubles the area's side per factor 4.
class BusyStage {
  public:
    static constexpr int kPlayerTiles = 40;
    static constexpr int kEnemyGroups = 10;
    static constexpr int kMinEnemyTiles = 5, kMaxEnemyTiles = 20;
    static constexpr int kFreeTiles = 300;
    static constexpr int kDrowningUnits = 100;
    static constexpr int kCells = 30;  // cells per side of the area at scale 1

    BusyStage(int scale, uint32_t seed);
    ~BusyStage();
    BusyStage(const BusyStage&) = delete;
    BusyStage& operator=(const BusyStage&) = delete;

    engine::World& GetWorld() { return world_; }
    // One frame of exactly one fixed step, with the joystick's scripted direction.
    void Frame();

    // The largest distance of a player's tile from its 2-unit grid in the group's frame.
    float PlayerGridError() const;
    // A few figures that say what the stage has come to, for the report.
    std::string Summary() const;

  private:
    engine::World world_;
    engine::Joystick* stick_ = nullptr;
    engine::Ref<Varn::IslandsNamespace::PlayerIslands> player_;
    int frames_ = 0;
};

}  // namespace testing_support
