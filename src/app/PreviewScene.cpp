/*
 * Builds one hand-placed scene from the shared templates and registers it with the world. Build
 * works from the ground up: the level manager with its skins, the water, the camera, the player
 * group, the loose tiles, soldiers and enemies, and last the interface. The parts are wired by
 * plain pointers as they appear, so the camera look exists before the player group that refers to
 * it. Play starts with the joystick locked, and the play button hides the start panel and unlocks
 * it.
 */
#include "app/PreviewScene.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Joystick.h"
#include "engine/MeshRenderer.h"
#include "engine/TextElement.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "islands/CameraLook.h"
#include "islands/PlayerIslands.h"
#include "levels/LevelManager.h"
#include "scenes/TemplateParts.h"
#include "scenes/Templates.h"

namespace app {

namespace {
using engine::Vec2;
using engine::Vec3;

// The anchor is a fraction of the parent and the position an offset from that point: {1, 1} with
// {-200, -90} lies 200 left of and 90 below the top right corner.
engine::SceneObject& UiObject(engine::World& world, const char* name, engine::Transform& parent,
                              Vec2 anchor, Vec2 position, Vec2 size) {
    engine::SceneObject& o = world.CreateObject(name, &parent);
    o.AddBehaviour<engine::UiRect>().Place(anchor, position, size);
    return o;
}

// Returns the element so that a caller can go on styling it; the callers here have no need to.
engine::TextElement& Text(engine::SceneObject& o, const std::string& text, float size) {
    auto& t = o.AddBehaviour<engine::TextElement>();
    t.text = text;
    t.fontSize = size;
    return t;
}

void Build(engine::World& world) {
    using namespace Varn::IslandsNamespace;
    // The skins are set before any template is copied below, so the manager is complete by the
    // time tiles and units appear.
    auto& manager = world.CreateObject("LevelManager").AddBehaviour<LevelManager>();
    const scenes::Palette& palette = scenes::GamePalette();
    manager.Skins = palette.tiles;
    manager.SkinsUnit = palette.units;
    manager.DefaultSkins = palette.defaultTile;
    manager.DefaultSkinUnit = palette.defaultUnit;
    LevelManager::SetSize(40.0f);

    // Both waters are built alike as planes, each with a material of its own named after it.
    for (const auto& [name, texture, hex] : {std::tuple{"BeautyWater", "water", "#1F6FA6"},
                                             {"PlainWater", "water_plain", "#2A7DB5"}}) {
        engine::SceneObject& water = world.CreateObject(name);
        auto& look = water.AddBehaviour<engine::MeshRenderer>();
        look.mesh = engine::MeshKind::Plane;
        // FromHex gives a result that may be empty and is dereferenced unchecked, so these
        // literals must stay valid colours.
        look.material = engine::Materials::Create(name, *engine::Color::FromHex(hex), texture);
        // Only BeautyWater stays active. The name is a C string, so it is wrapped to compare the
        // text and not the pointers.
        water.SetActive(std::string{name} == "BeautyWater");
    }

    engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddBehaviour<engine::Camera>().background = *engine::Color::FromHex("#8FC9E8");
    auto& look = world.CreateObject("CameraLook").AddBehaviour<Varn::Utility::CameraLook>();
    look.cameraTransform = &cameraObject.GetTransform();
    look.angle = Vec3{55, 0, 0};
    // Sixteen up and eleven back makes a slope of about 55.5 degrees, which the 55 degree pitch
    // nearly matches, so the view centres close to the target.
    look.lookOffset = Vec3{0, 16, -11};
    // The player is placed at the origin below, so the offset alone is already the camera's
    // position relative to it.
    cameraObject.GetTransform().SetPosition(look.lookOffset);

    engine::SceneObject& player =
        engine::Copy(scenes::Templates::PlayerGroup(), nullptr, Vec3{0.0f});
    // Dereferenced unchecked: the player template must carry a PlayerIslands on its top object.
    auto& group = *player.GetBehaviour<PlayerIslands>();
    // Links the three both ways round: the manager knows the group, the group its camera look, and
    // the look follows the player's transform.
    manager.player = &group;
    group.cameraView = &look;
    look.lookTarget = &player.GetTransform();

    // A null parent puts each copy at the top level of the scene, so these are world positions.
    for (const Vec3 p : {Vec3{6, 0, 4}, Vec3{-6, 0, 6}, Vec3{4, 0, -6}, Vec3{-8, 0, -2}})
        engine::Copy(scenes::Templates::PlainTile(), nullptr, p);
    engine::Copy(scenes::Templates::SailTile(), nullptr, Vec3{8, 0, -2});
    engine::Copy(scenes::Templates::TurretTile(), nullptr, Vec3{-4, 0, 10});
    for (const Vec3 p : {Vec3{3, 0, 8}, Vec3{-3, 0, 3}, Vec3{9, 0, 9}})
        engine::Copy(scenes::Templates::DrowningUnit(), nullptr, p);
    for (const Vec3 p : {Vec3{14, 0, 14}, Vec3{-14, 0, 12}})
        engine::Copy(scenes::Templates::EnemyGroup(), nullptr, p);

    // The interface: a joystick over the lower screen, money at the top, a play panel.
    engine::SceneObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddBehaviour<engine::Canvas>();
    engine::Transform& canvas = canvasObject.GetTransform();
    engine::SceneObject& stickArea = world.CreateObject("Joystick", &canvas);
    stickArea.AddBehaviour<engine::UiRect>().Stretch();
    auto& stick = stickArea.AddBehaviour<engine::Joystick>();
    // Locked until the play button is pressed, so that dragging over the start panel does not
    // steer.
    stick.interactable = false;
    group.PlayerJoystick = &stick;

    engine::SceneObject& money = UiObject(world, "Money", canvas, {1, 1}, {-200, -90}, {340, 100});
    money.AddBehaviour<engine::Image>().color = engine::Color{0, 0, 0, 0.35f};
    // Centred in the 340 by 100 box, 320 by 90 leaves a margin of 10 at the sides and 5 above and
    // below.
    Text(UiObject(world, "Amount", money.GetTransform(), {0.5f, 0.5f}, {0, 0}, {320, 90}),
         "<color=#FFD54A>$</color> 0", 56);

    engine::SceneObject& panel = world.CreateObject("StartPanel", &canvas);
    panel.AddBehaviour<engine::UiRect>().Stretch();
    Text(UiObject(world, "Title", panel.GetTransform(), {0.5f, 0.75f}, {0, 0}, {900, 200}),
         "Islands\n<color=#FFD54A>Λεβελ 1</color> · Уровень 1", 90);
    engine::SceneObject& play =
        UiObject(world, "Play", panel.GetTransform(), {0.5f, 0.2f}, {0, 0}, {560, 170});
    play.AddBehaviour<engine::Image>().color = *engine::Color::FromHex("#3CB043");
    auto& button = play.AddBehaviour<engine::Button>();
    Text(UiObject(world, "Label", play.GetTransform(), {0.5f, 0.5f}, {0, 0}, {540, 150}), "PLAY",
         80);
    engine::SceneObject& sound =
        UiObject(world, "Sound", panel.GetTransform(), {0.5f, 0.35f}, {0, 0}, {560, 110});
    // Sets the starting state without running any change listeners.
    sound.AddBehaviour<engine::Toggle>().SetIsOnWithoutNotify(true);
    Text(UiObject(world, "Label", sound.GetTransform(), {0.0f, 0.5f}, {180, 0}, {340, 100}),
         "Sound", 56);
    // The click handler outlives Build, so it holds handles that can be tested instead of bare
    // references to the objects.
    engine::Ref<engine::SceneObject> panelRef{&panel};
    engine::Ref<engine::Joystick> stickRef{&stick};
    // The panel owns the handler, which therefore does nothing once the panel is destroyed; the
    // joystick is a separate object and needs its own test.
    button.onClick.Add(&panel, [panelRef, stickRef] {
        if (panelRef) panelRef->SetActive(false);
        if (stickRef) stickRef->interactable = true;
    });
}
}  // namespace

void PreviewScene::Register(engine::World& world) {
    // Both indices build the same scene, so loading scene 1 gives the same layout as scene 0.
    world.RegisterScene(0, Build);
    world.RegisterScene(1, Build);
}

}  // namespace app
