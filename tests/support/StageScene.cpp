/*
 * Sets up a level generator with the objects it points at, so that a test can start a stage and
 * look at what was placed. Constructing a StageScene fills the generator's pointers; AddCamera, if
 * wanted, adds the camera to them. Play then fills the level table and starts one stage, after
 * which Placed reads the generator's children and AtRoot the loose objects.
 */
#include "support/StageScene.h"

#include <algorithm>

namespace testing_support {

using Varn::GeneratorNameSpace::LevelSetting;
using Varn::GeneratorNameSpace::StageSetting;

StageSetting EmptyStage(int gameArea) {
    StageSetting s;
    s.GameArea = gameArea;
    // One entry of weight 1 leaves a single outcome to draw from this pool.
    s.Debris.list.push_back({0, 0, 1, &scenes::Templates::PlainTile()});
    s.Drowers.list.push_back({0, 0, 1, &scenes::Templates::DrowningUnit()});
    s.TimeBeforeBoss = 1000;
    s.Reoreder();
    return s;
}

namespace {
engine::Transform& Child(TestWorld& t, const char* name) {
    return t.world.CreateObject(name).GetTransform();
}
}  // namespace

// Members are built in the header's order, and this code leans on it: the generator comes before
// firstChild, which becomes its child 0, the one Placed skips, and bossMarker comes before the
// image added to it.
StageScene::StageScene(TestWorld& world)
    : t(world),
      islands(world),
      generator(
          t.world.CreateObject("Generator").AddBehaviour<Varn::GeneratorNameSpace::Generator>()),
      firstChild(t.world.CreateObject("Keep", &generator.GetTransform())),
      bossTimer(Child(t, "BossTimer")),
      bossMarker(Child(t, "BossMarker")),
      markerImage(bossMarker.GetObject().AddBehaviour<engine::Image>()),
      zoneMask(Child(t, "ZoneMask")) {
    generator.bossTimer = &bossTimer;
    generator.bossMarker = &bossMarker;
    generator.bossMarkerImage = &markerImage;
    generator.zoneMask = &zoneMask;
    generator.chest = &Chest();
    generator.explosivBarrel = &Mine();
    generator.enemyIsland = &scenes::Templates::EnemyGroup();
    generator.bossIslandPrefab = &scenes::Templates::BossGroup();
    bossMarker.GetObject().SetActive(false);
}

const engine::Template& StageScene::Chest() {
    // Static, so the address the generator keeps outlives this call and stays the same for each
    // scene.
    static const engine::Template tmpl{"TestChest", [](engine::SceneObject&) {}};
    return tmpl;
}
const engine::Template& StageScene::Mine() {
    static const engine::Template tmpl{"TestMine", [](engine::SceneObject&) {}};
    return tmpl;
}

engine::Camera& StageScene::AddCamera(const engine::Vec3& position, const engine::Vec3& angles) {
    engine::SceneObject& o = t.Create("Camera", position);
    o.GetTransform().SetEulerAngles(angles);
    auto& camera = o.AddBehaviour<engine::Camera>();
    camera.fieldOfView = scenes::GameCamera::FieldOfView;
    generator.mainCamera = &camera;
    return camera;
}

void StageScene::Play(const StageSetting& stage, int level, int stageIndex) {
    LevelSetting l{stage, stage, stage, stage, stage};
    generator.Levels.assign(5, l);
    generator.StartStage(level, stageIndex);
}

std::vector<engine::SceneObject*> StageScene::Placed() const {
    std::vector<engine::SceneObject*> out;
    const engine::Transform& g = generator.GetTransform();
    for (size_t i = 1; i < g.ChildCount(); ++i) out.push_back(&g.GetChild(i).GetObject());
    return out;
}

std::vector<engine::SceneObject*> StageScene::AtRoot(const std::string& tag) const {
    std::vector<engine::SceneObject*> out;
    for (auto* b : t.world.FindAll<engine::Behaviour>()) {
        engine::SceneObject& o = b->GetObject();
        if (!o.CompareTag(tag) || o.GetTransform().Parent()) continue;
        // An object turns up once for each of its behaviours, so repeats are dropped here; one
        // without a behaviour is not found at all.
        if (std::find(out.begin(), out.end(), &o) == out.end()) out.push_back(&o);
    }
    return out;
}

}  // namespace testing_support
