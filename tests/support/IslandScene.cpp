#include "support/IslandScene.h"

namespace testing_support {

using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;

namespace {
LevelManager& MakeManager(TestWorld& t) {
    auto& manager = t.world.CreateObject("LevelManager").AddBehaviour<LevelManager>();
    const scenes::Palette& palette = scenes::GamePalette();
    manager.Skins = palette.tiles;
    manager.SkinsUnit = palette.units;
    manager.DefaultSkins = palette.defaultTile;
    manager.DefaultSkinUnit = palette.defaultUnit;
    return manager;
}
}  // namespace

IslandScene::IslandScene(TestWorld& world, float areaSize) : t(world), manager(MakeManager(world)) {
    LevelManager::SetSize(areaSize);
}

void IslandScene::AnnounceAreaSize(float size) {
    LevelManager::SetSize(size);
    LevelManager::OnGameAreaSizeChanged().Invoke(static_cast<int>(size));
}

GenericIsland& IslandScene::FreeTile(const engine::Vec3& position) {
    engine::SceneObject& o = engine::Copy(scenes::Templates::PlainTile(), nullptr, position);
    return *o.GetBehaviour<GenericIsland>();
}

void IslandScene::AddFirstTile(Varn::IslandsNamespace::ControlSystem& group, const std::string& tag,
                               int skin) {
    GenericIsland& tile = FreeTile(group.GetTransform().Position());
    tile.GetObject().SetTag(tag);
    tile.GetTransform().SetParent(&group.GetTransform());
    tile.islandSystem = &group;
    tile.Paint(LevelManager::GetColor(skin));
    group.Islands.emplace_back(&tile);
    group.SetIslandSkinID(skin);
}

}  // namespace testing_support
