/*
 * Builds small island scenes from the game's templates. The constructor makes a level manager and
 * sets the area size; the other methods copy a template, then do by hand the wiring that a tile,
 * soldier or player group needs. Groups begin with AddFirstTile, gain seats through AddUnitsTile
 * and soldiers through AddUnit, in that order, because a soldier needs a tile with a free seat.
 */
#include "support/IslandScene.h"

#include "engine/ui/Joystick.h"
#include "islands/CameraLook.h"
#include "islands/PlayerIslands.h"
#include "scenes/GameCamera.h"
#include "world/Unit.h"

namespace testing_support {

using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;

namespace {
LevelManager& MakeManager(TestWorld& t) {
    auto& manager = t.world.CreateObject("LevelManager").AddBehaviour<LevelManager>();
    scenes::UseGamePalette(manager);
    return manager;
}
}  // namespace

// The size is set without the change event here; AnnounceAreaSize is the way to tell groups that
// already exist.
IslandScene::IslandScene(TestWorld& world, float areaSize) : t(world), manager(MakeManager(world)) {
    LevelManager::SetSize(areaSize);
}

void IslandScene::AnnounceAreaSize(float size) {
    // The size is stored before the event goes out, so a listener that reads it sees the new
    // value. The event carries a whole number: 20.5 is stored as such but announced as 20.
    LevelManager::SetSize(size);
    LevelManager::OnGameAreaSizeChanged().Invoke(static_cast<int>(size));
}

GenericIsland& IslandScene::FreeTile(const engine::Vec3& position) {
    engine::SceneObject& o = engine::Copy(scenes::Templates::PlainTile(), nullptr, position);
    return *o.GetBehaviour<GenericIsland>();
}

void IslandScene::AddFirstTile(Varn::IslandsNamespace::ControlSystem& group, const std::string& tag,
                               int skin) {
    // The tile is created at the group's own position. Tile and group must point at each other,
    // through islandSystem and Islands, since this path doesn't go through AddIslandTile.
    GenericIsland& tile = FreeTile(group.GetTransform().Position());
    tile.GetObject().SetTag(tag);
    tile.GetTransform().SetParent(&group.GetTransform());
    tile.islandSystem = &group;
    tile.Paint(LevelManager::GetColor(skin));
    group.Islands.emplace_back(&tile);
    group.SetIslandSkinID(skin);
}

Varn::IslandsNamespace::UnitsIsland& IslandScene::AddUnitsTile(
    Varn::IslandsNamespace::ControlSystem& group, const engine::Vec3& local) {
    engine::SceneObject& o = engine::Copy(scenes::Templates::UnitsTile(), nullptr,
                                          group.GetTransform().TransformPoint(local));
    auto& tile = *o.GetBehaviour<Varn::IslandsNamespace::UnitsIsland>();
    // The tag follows the group's first tile, so a player's group gets player tiles; a group
    // without tiles falls back to the enemy tag. It is set before the tile joins.
    o.SetTag(group.Islands.empty() ? "EnemyIsland" : group.Islands[0]->GetObject().Tag());
    group.AddIslandTile(&tile);
    return tile;
}

Varn::UnitNamespace::Unit& IslandScene::AddUnit(Varn::IslandsNamespace::ControlSystem& group,
                                                Varn::IslandsNamespace::UnitsIsland& tile,
                                                float health) {
    Varn::UnitNamespace::Unit& unit = DrowningUnit(tile.IslandPosition());
    unit.GetObject().SetTag("Unit");
    unit.maxHealth = health;
    unit.SetCurrentHealth(health);
    group.AddUnit(unit);
    // The tile must still have an empty seat, as the container is used unchecked. The returned
    // offset is added to the tile's position within its parent: a tile at x = -2 and an offset of
    // 0.5 put the soldier at -1.5.
    const engine::Vec3 offset = tile.GetRandomEmptyUnitContainer()->ConnectUnit(&unit);
    unit.SetPosition(tile.GetTransform().LocalPosition() + offset);
    unit.CurrentIsland = &tile;
    return unit;
}

bool IslandScene::Hurt(const Varn::IslandsNamespace::ControlSystem& group) {
    // References to soldiers that are gone are skipped.
    for (const auto& unit : group.Units)
        if (unit && unit->CurrentHealth() < unit->maxHealth) return true;
    return false;
}

Varn::UnitNamespace::Unit& IslandScene::DrowningUnit(const engine::Vec3& position) {
    engine::SceneObject& o = engine::Copy(scenes::Templates::DrowningUnit(), nullptr, position);
    return *o.GetBehaviour<Varn::UnitNamespace::Unit>();
}

Varn::IslandsNamespace::PlayerIslands& IslandScene::PlayerFollowedByCamera(
    engine::Joystick& stick, engine::SceneObject* cameraObject) {
    if (!cameraObject) cameraObject = &t.Create("Camera", scenes::GameCamera::LookOffset);
    auto& camera = cameraObject->AddBehaviour<Varn::Utility::CameraLook>();
    auto& player = *engine::Copy(scenes::Templates::PlayerGroup(), nullptr, engine::Vec3{0.0f})
                        .GetBehaviour<Varn::IslandsNamespace::PlayerIslands>();
    player.PlayerJoystick = &stick;
    // Player and camera refer to each other: the player holds its view, the camera the transform
    // it follows.
    player.cameraView = &camera;
    camera.lookTarget = &player.GetTransform();
    camera.cameraTransform = &cameraObject->GetTransform();
    camera.lookOffset = scenes::GameCamera::LookOffset;
    camera.angle = scenes::GameCamera::Angle;
    return player;
}

}  // namespace testing_support
