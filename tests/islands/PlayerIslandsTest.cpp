/*
 * Checks the player's group together with its joystick, camera, battle sound and vibration. The
 * fixture wires these parts up, and the tests drive the group through the stick, by contact with
 * enemy groups or by calling StartBattle. A battle passes through a wait of about a second before
 * the view, the sound and the freezing of enemies set in, and its end undoes them.
 * GenericAI::Move, GenericAI::PlayerPos, the prefs and the platform device are shared state
 * outside the fixture, so tests that depend on them set or restore them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/look/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/world/Prefs.h"
#include "islands/CameraLook.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/GenericAI.h"
#include "islands/PlayerIslands.h"
#include "platform/Device.h"
#include "support/Expect.h"
#include "support/IslandScene.h"
#include "world/Unit.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::AI::GenericAI;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::PlayerIslands;
using Varn::Utility::CameraLook;
using Varn::Utility::FreeInputIslandSystem;

using testing_support::ExpectNear;

namespace {

// The player's group at the origin (a plain tile, a unit tile at x = -2) with its joystick,
// camera and battle sound, and a device that records vibrations.
struct PlayerTest : ::testing::Test {
    TestWorld t;
    IslandScene scene{t, 40.0f};
    // The canvas is built in a member initialiser because the joystick below is created as its
    // child; members are initialised in the order they are declared, so this order must stay.
    engine::SceneObject& canvas = [this]() -> engine::SceneObject& {
        engine::SceneObject& o = t.Create("Canvas");
        o.AddBehaviour<engine::Canvas>();
        return o;
    }();
    engine::Joystick& stick =
        t.world.CreateObject("Stick", &canvas.GetTransform()).AddBehaviour<engine::Joystick>();
    engine::SceneObject& cameraObject = t.Create("Camera", Vec3{0, 10, -10});
    CameraLook& camera = cameraObject.AddBehaviour<CameraLook>();
    // Not owned: the platform services hold the device from SetUp until TearDown replaces it.
    platform::RecordingDevice* device = nullptr;

    void SetUp() override {
        auto recording = std::make_unique<platform::RecordingDevice>();
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        device = recording.get();
        platform::Services::SetDevice(std::move(recording));
    }
    void TearDown() override {
        // The device outlives the fixture, so a plain one is put back for the tests that follow.
        platform::Services::SetDevice(std::make_unique<platform::HeadlessDevice>());
    }

    PlayerIslands& Player(std::initializer_list<float> healths) {
        auto& p = scene.MakeArmy<PlayerIslands>(Vec3{0.0f}, "FriendIsland", healths, 0);
        p.PlayerJoystick = &stick;
        p.cameraView = &camera;
        auto& sound = p.GetObject().AddBehaviour<engine::AudioSource>();
        // The sound starts disabled so that a test can tell when the battle switches it on.
        sound.enabled = false;
        p.battleSounder = &sound;
        camera.lookTarget = &p.GetTransform();
        camera.cameraTransform = &cameraObject.GetTransform();
        // Matches the camera's starting place relative to the group at the origin, so the follow
        // view begins at rest.
        camera.lookOffset = Vec3{0, 10, -10};
        return p;
    }
    FreeInputIslandSystem& Enemy(const Vec3& at, std::initializer_list<float> healths) {
        return scene.MakeArmy<FreeInputIslandSystem>(at, "EnemyIsland", healths, 3, Vec3{2, 0, 0});
    }
};

TEST_F(PlayerTest, TheJoystickSteersTheGroupOnTheWaterPlane) {
    PlayerIslands& p = Player({});
    scene.Settle();
    p.GetTransform().SetPosition(Vec3{3, 0, 4});
    struct Case {
        Vec2 stick;
        Vec3 axis;
    };
    // The stick's y becomes world z and the height stays 0: (0.6, -0.8) gives (0.6, 0, -0.8).
    for (const Case& c : {Case{{0, 1}, {0, 0, 1}}, Case{{-1, 0}, {-1, 0, 0}},
                          Case{{0.6f, -0.8f}, {0.6f, 0, -0.8f}}, Case{{0, 0}, {0, 0, 0}}}) {
        stick.SetDirection(c.stick);
        ExpectNear(p.Axis(), c.axis);
    }
    EXPECT_NE(GenericAI::PlayerPos, (Vec3{3, 0, 4})) << "reading the direction writes nothing";
    // The last case left the stick centred, so this step does not move the group away from (3, 0,
    // 4).
    t.RunFixedSteps(1);
    ExpectNear(GenericAI::PlayerPos, Vec3{3, 0, 4});  // the step tells the enemies
}

TEST_F(PlayerTest, TouchingAGroupWithoutSoldiersDissolvesItWithoutABattleView) {
    PlayerIslands& p = Player({1});
    // A Ref turns false once its object is destroyed, which is how the dissolving is seen below; a
    // plain pointer would dangle.
    engine::Ref<ControlSystem> debris{
        &scene.MakeGroup<FreeInputIslandSystem>(Vec3{2, 0, 0}, "EnemyIsland", 3)};
    stick.SetDirection({1, 0});
    t.RunFixedSteps(2);
    EXPECT_FALSE(debris);
    // The debris tile's near face; both groups have moved a step.
    EXPECT_NEAR(camera.battleTarget.x, 0.85f, 0.1f);
    EXPECT_NEAR(camera.battleTarget.z, 0.0f, 1e-3f);
    EXPECT_FALSE(camera.isBattle);
    // The contact also resets the stick, so the player does not go on moving in the old direction.
    EXPECT_EQ(stick.Direction(), Vec2{0.0f});
    EXPECT_FALSE(p.Lock);
}

TEST_F(PlayerTest, TheBattleStartShowsTheBattleAndVibratesUnlessVibrationIsOff) {
    // In this setting 0 means that vibration is on and 1 that it is off.
    for (const int vibro : {0, 1}) {
        SCOPED_TRACE(vibro);
        engine::Prefs::SetInt("Vibro", vibro);
        device->vibrations = 0;
        t.log.Clear();
        camera.isBattle = false;
        PlayerIslands& p = Player({1, 1, 1});
        auto& enemy = Enemy(Vec3{20, 0, 0}, {5});
        // The enemy is 20 away, so no contact interferes and the battle begins through this call
        // alone.
        p.StartBattle(engine::Ref<ControlSystem>{&enemy}, Vec3{18, 0, 0});
        ExpectNear(camera.battleTarget, Vec3{18, 0, 0});
        // The view must change between 0.9 and 1.2 seconds after the start.
        t.RunSeconds(0.9);
        EXPECT_FALSE(camera.isBattle) << "not before the battle's wait is over";
        t.RunSeconds(0.3);
        EXPECT_TRUE(camera.isBattle);
        EXPECT_TRUE(p.battleSounder->enabled);
        EXPECT_FALSE(GenericAI::Move);
        EXPECT_EQ(device->vibrations, vibro == 0 ? 1 : 0);
        EXPECT_EQ(t.log.Count("vibration"), vibro == 0 ? 1u : 0u);
        engine::Destroy(p.GetObject());
        engine::Destroy(enemy.GetObject());
        // The groups are destroyed in mid-battle, so nothing releases the enemies; the flag is
        // static and would carry over into the next pass and later tests.
        GenericAI::Move = true;
        t.RunFrames(1);
    }
}

// Enemies stand still while the player fights; another enemy touching the player starts
// nothing and does not move the battle view; all comes back when the player wins.
TEST_F(PlayerTest, WhileThePlayerFightsEnemiesFreezeAndNoOtherBattleStarts) {
    PlayerIslands& p = Player({1, 1, 1});
    // Two units away is close enough to touch, so this battle starts by itself, unlike those of
    // the two groups farther off.
    engine::Ref<ControlSystem> foe{&Enemy(Vec3{2, 0, 0}, {6})};
    auto& second = Enemy(Vec3{0, 0, 30}, {1});
    auto& wanderer = Enemy(Vec3{-20, 0, -20}, {1});
    // Only the wanderer gets an AI, so its movement shows whether enemies are frozen.
    auto& ai = wanderer.GetObject().AddBehaviour<GenericAI>();
    ai.islandSystem = &wanderer;

    ASSERT_TRUE(t.RunUntil([&] { return camera.isBattle; }, 2.0));
    const Vec3 target = camera.battleTarget;
    EXPECT_FALSE(GenericAI::Move);
    // One step lets the AI run and write its zero axis before the position is recorded.
    t.RunFixedSteps(1);
    ExpectNear(wanderer.InputAxis(), Vec3{0.0f});
    const Vec3 parked = wanderer.GetTransform().Position();
    second.GetTransform().SetPosition(Vec3{0, 0, 2});  // its tiles now overlap the player's
    t.RunSeconds(0.5);
    ExpectNear(wanderer.GetTransform().Position(), parked);
    EXPECT_FALSE(second.Lock);
    EXPECT_FALSE(IslandScene::Hurt(second));
    ExpectNear(camera.battleTarget, target);

    // The foe's Ref empties when its group is dissolved, which marks the player's win.
    ASSERT_TRUE(t.RunUntil([&] { return !foe; }, 5.0));
    EXPECT_TRUE(GenericAI::Move);
    EXPECT_FALSE(camera.isBattle);
    EXPECT_FALSE(p.battleSounder->enabled);
    t.RunSeconds(2.1);  // the wanderer's next choice
    EXPECT_NE(wanderer.GetTransform().Position(), parked);
}

// Whether the player's last soldier dies in battle or it had none when touched: one lose
// call, the camera back in the follow view, the enemies free, the group left as it was.
TEST_F(PlayerTest, ADefeatedPlayerAsksForOneLoseAndReactsToNothingMore) {
    struct Case {
        std::initializer_list<float> soldiers;
        int vibrations;  // the battle start comes before a defeat in battle
    };
    for (const Case& c : {Case{{0.1f}, 1}, Case{{}, 0}}) {
        SCOPED_TRACE(c.vibrations);
        device->vibrations = 0;
        t.log.Clear();
        PlayerIslands& p = Player(c.soldiers);
        auto& enemy = Enemy(Vec3{2, 0, 0}, {1, 1, 1});
        // Long enough for the wait of about a second, the fight and many further contacts, none of
        // which may add a second lose call.
        t.RunSeconds(4.0);  // the winner keeps touching the beaten group
        EXPECT_EQ(t.log.Count("CallLoseState"), 1u);
        EXPECT_TRUE(p.Defeated());
        EXPECT_TRUE(GenericAI::Move);
        EXPECT_FALSE(camera.isBattle);
        EXPECT_FALSE(p.battleSounder->enabled);
        EXPECT_EQ(device->vibrations, c.vibrations);
        // Both tiles, the plain one and the unit tile, stay with the group; only the soldiers are
        // gone.
        EXPECT_EQ(p.Islands.size(), 2u);
        EXPECT_TRUE(p.Units.empty());
        // The enemy may be hurt in the case with a real battle, but not where the player had no
        // soldier to fight with.
        EXPECT_FALSE(IslandScene::Hurt(enemy) && c.vibrations == 0);
        engine::Destroy(p.GetObject());
        engine::Destroy(enemy.GetObject());
        t.RunFrames(1);
    }
}

TEST_F(PlayerTest, TheCameraPullsBackAsTheGroupGrowsWide) {
    PlayerIslands& p = Player({});  // its unit tile at x = -2
    scene.Settle();
    auto& tile = scene.FreeTile(Vec3{4, 0, 0});
    tile.GetObject().SetTag("FriendIsland");
    p.AddIslandTile(&tile);
    // The tiles now reach from x = -2 to x = 4, a width of 6, for which the offset is 1.6 times
    // the base.
    ExpectNear(camera.lookOffset, camera.BaseLookOffset * 1.6f);
}

}  // namespace
