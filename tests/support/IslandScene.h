#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "islands/ControlSystem.h"
#include "levels/LevelManager.h"
#include "scenes/Templates.h"
#include "support/TestWorld.h"
#include "world/GenericIsland.h"
#include "world/UnitsIsland.h"

namespace Varn::UnitNamespace {
class Unit;
}
namespace Varn::IslandsNamespace {
class PlayerIslands;
}
namespace engine {
class Joystick;
}

namespace testing_support {

// A group whose direction the test sets directly.
class SteeredGroup : public Varn::IslandsNamespace::ControlSystem {
  public:
    engine::Vec3 axis{0.0f};
    engine::Vec3 Axis() override { return axis; }
};

// A small game scene for the island tests: a level manager with the game's colours, groups
// made the way the stage generator makes them, and free tiles from the game's templates.
class IslandScene {
  public:
    explicit IslandScene(TestWorld& world, float areaSize = 20.0f);

    TestWorld& t;
    Varn::IslandsNamespace::LevelManager& manager;

    // Announces a new play-area size, as a stage start does.
    void AnnounceAreaSize(float size);

    Varn::IslandsNamespace::GenericIsland& FreeTile(const engine::Vec3& position);

    // The game's player group at the origin, steered by `stick` and followed as in the game
    // scene by `cameraObject`, or by a new camera object at the game's offset.
    Varn::IslandsNamespace::PlayerIslands& PlayerFollowedByCamera(
        engine::Joystick& stick, engine::SceneObject* cameraObject = nullptr);

    // A group object with one tile at `position`, tagged and coloured as the generator does.
    template <class Group>
    Group& MakeGroup(const engine::Vec3& position, const std::string& tag = "EnemyIsland",
                     int skin = 1) {
        engine::SceneObject& object = t.world.CreateObject("Group");
        object.GetTransform().SetPosition(position);
        Group& group = object.template AddBehaviour<Group>();
        AddFirstTile(group, tag, skin);
        return group;
    }

    // A unit-bearing tile joined to `group` at `local` (relative to the group).
    Varn::IslandsNamespace::UnitsIsland& AddUnitsTile(Varn::IslandsNamespace::ControlSystem& group,
                                                      const engine::Vec3& local);
    // A soldier of `group` seated on `tile`, with `health` as its full health.
    Varn::UnitNamespace::Unit& AddUnit(Varn::IslandsNamespace::ControlSystem& group,
                                       Varn::IslandsNamespace::UnitsIsland& tile,
                                       float health = 1.0f);
    // A group with its first plain tile at `position` and a unit-bearing tile at local
    // `unitsTile`, seating one soldier per entry of `healths` (at most four).
    template <class Group>
    Group& MakeArmy(const engine::Vec3& position, const std::string& tag,
                    std::initializer_list<float> healths, int skin = 1,
                    const engine::Vec3& unitsTile = engine::Vec3{-2, 0, 0}) {
        Group& group = MakeGroup<Group>(position, tag, skin);
        auto& tile = AddUnitsTile(group, unitsTile);
        for (const float health : healths) AddUnit(group, tile, health);
        return group;
    }
    // Whether any living soldier of `group` has lost health.
    static bool Hurt(const Varn::IslandsNamespace::ControlSystem& group);
    // A free soldier in the water.
    Varn::UnitNamespace::Unit& DrowningUnit(const engine::Vec3& position);

    // Runs frames until the groups have read the area size (their first 0.5 s).
    void Settle() { t.RunSeconds(0.6); }

  private:
    void AddFirstTile(Varn::IslandsNamespace::ControlSystem& group, const std::string& tag,
                      int skin);
};

// The head most island tests start from: a world with an island scene in it.
struct IslandSceneTest : ::testing::Test {
    TestWorld t;
    IslandScene scene{t};
};

}  // namespace testing_support
