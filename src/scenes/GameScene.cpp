#include "scenes/GameScene.h"

#include "engine/base/Log.h"
#include "engine/look/Camera.h"
#include "engine/look/MeshRenderer.h"
#include "islands/CameraLook.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "levels/SettingsReader.h"
#include "scenes/GameCamera.h"
#include "scenes/GameCanvas.h"
#include "scenes/ScreensCanvas.h"
#include "scenes/TemplateParts.h"
#include "scenes/Templates.h"
#include "screens/LanguageFiles.h"
#include "screens/LocalizationManager.h"

namespace scenes {

using engine::SceneObject;
using engine::Vec3;
using Varn::GeneratorNameSpace::Generator;
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::PlayerIslands;

namespace {

// The rich water's material names the moving water the renderer draws; the plain one a flat
// surface.
SceneObject& WaterPlane(engine::World& world, const char* name, const char* hex,
                        const char* texture, bool shown) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(Vec3{0, -0.3f, 0});
    o.GetTransform().SetLocalScale(Vec3{40.0f, 1.0f, 40.0f});
    auto& look = o.AddBehaviour<engine::MeshRenderer>();
    look.mesh = engine::MeshKind::Plane;
    look.material = engine::Materials::Create(
        name, engine::Color::FromHex(hex).value_or(engine::Color{}), texture);
    o.SetActive(shown);
    return o;
}

std::vector<Varn::GeneratorNameSpace::LevelSetting> LoadLevels() {
    auto loaded = Varn::GeneratorNameSpace::SettingsReader::LoadAll();
    for (const std::string& problem : loaded.problems) engine::Log::Error(problem);
    return std::move(loaded.levels);
}

}  // namespace

void GameScene::Build(engine::World& world) {
    // Whatever ended the last scene, this one starts at normal speed.
    world.SetTimeScale(1.0f);
    Templates::RegisterAll();

    // First, so that it is the level manager before anything asks for a colour.
    SceneObject& managerObject = world.CreateObject("LevelManager");
    auto& manager = managerObject.AddBehaviour<LevelManager>();
    UseGamePalette(manager);

    // Before the screens: their texts are keys until it replaces them, and what the start
    // screen writes afterwards (the player's name) must stay as written.
    auto& localization = world.CreateObject("Localization").AddBehaviour<LocalizationManager>();
    localization._libLang = LanguageFiles::Load(LanguageFiles::Shipped());
    for (const engine::TextFile& file : localization._libLang)
        if (LanguageFiles::LanguageOf(file) == LanguageFiles::kReference) localization._lang = file;

    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(GameCamera::LookOffset);
    cameraObject.GetTransform().SetEulerAngles(GameCamera::Angle);
    auto& camera = cameraObject.AddBehaviour<engine::Camera>();
    camera.fieldOfView = GameCamera::FieldOfView;
    auto& look = cameraObject.AddBehaviour<Varn::Utility::CameraLook>();
    look.cameraTransform = &cameraObject.GetTransform();
    look.lookOffset = GameCamera::LookOffset;
    look.angle = GameCamera::Angle;

    SceneObject& richWater = WaterPlane(world, "Water", "#1F6FA3", "water", true);
    SceneObject& plainWater = WaterPlane(world, "WaterPlain", "#2B7BB0", "water_plain", false);

    // The generator stands at the origin, so what it places has equal local and world
    // positions. Its first child, the play-area mask, stays through every clean-up.
    SceneObject& generatorObject = world.CreateObject("Generator");
    auto& generator = generatorObject.AddBehaviour<Generator>();
    SceneObject& zone = world.CreateObject("ZoneMask", &generatorObject.GetTransform());
    zone.GetTransform().SetLocalPosition(Vec3{-1.0f, -0.25f, -1.0f});
    // The play area's edge: a line of buoys, not a pale rectangle on the water.
    auto& zoneLook = zone.AddBehaviour<engine::MeshRenderer>();
    zoneLook.mesh = engine::MeshKind::Border;
    zoneLook.material = MakeMaterial("ZoneMask", "#E74C3C");
    generator.zoneMask = &zone.GetTransform();
    generator.mainCamera = &camera;
    generator.chest = &Templates::Chest();
    generator.explosivBarrel = &Templates::Mine();
    generator.enemyIsland = &Templates::EnemyGroup();
    generator.bossIslandPrefab = &Templates::BossGroup();
    generator.Levels = LoadLevels();

    SceneObject& playerObject = engine::Copy(Templates::PlayerGroup(), nullptr, Vec3{0.0f});
    playerObject.SetName("Player");
    auto& player = *playerObject.GetBehaviour<PlayerIslands>();
    player.cameraView = &look;
    look.lookTarget = &playerObject.GetTransform();

    const GameCanvas canvas = GameCanvas::Build(world, &manager, {&richWater, &plainWater});
    player.PlayerJoystick = canvas.joystick;
    generator.bossTimer = canvas.bossTimer;
    generator.bossMarker = canvas.bossMarker;
    generator.bossMarkerImage = canvas.bossMarkerImage;
    canvas.menu->generator = &generator;

    manager.menu = canvas.menu;
    manager.inputCanvas = canvas.input;
    manager.generator = &generator;
    manager.player = &player;

    ScreensCanvas::Build(canvas, manager, generator, player);
}

void GameScene::Register(engine::World& world) {
    world.RegisterScene(Index, &GameScene::Build);
}

}  // namespace scenes
