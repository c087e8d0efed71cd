#include <gtest/gtest.h>

#include <memory>

#include "engine/look/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "islands/CameraLook.h"
#include "islands/GenericAI.h"
#include "islands/PlayerIslands.h"
#include "platform/Device.h"
#include "support/IslandScene.h"
#include "world/Unit.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::PlayerIslands;

namespace {

// The player's group, steered through its joystick as a player would, picks up two drowning
// soldiers on its way, then chases an enemy group, touches it and wins the battle.
TEST(BattleScenario, ThePlayerCollectsSoldiersAndBeatsAnEnemy) {
    TestWorld t;
    IslandScene scene{t, 30.0f};
    engine::SceneObject& canvas = t.Create("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    auto& stick =
        t.world.CreateObject("Stick", &canvas.GetTransform()).AddBehaviour<engine::Joystick>();
    auto& player = scene.PlayerFollowedByCamera(stick);
    auto& camera = *player.cameraView;
    scene.DrowningUnit(Vec3{0, 0, 5});
    scene.DrowningUnit(Vec3{0, 0, 8});
    engine::Ref<ControlSystem> enemy{
        engine::Copy(scenes::Templates::EnemyGroup(), nullptr, Vec3{0, 0, 18})
            .GetBehaviour<ControlSystem>()};
    std::vector<engine::Ref<GenericIsland>> enemyTiles(enemy->Islands.begin(),
                                                       enemy->Islands.end());
    ASSERT_EQ(player.Units.size(), 2u);
    ASSERT_EQ(enemy->Units.size(), 2u);
    engine::Audio::TakeRequests();

    // Up the screen through the soldiers.
    ASSERT_TRUE(t.RunUntil(
        [&] {
            stick.SetDirection({0, 1});
            return player.Units.size() == 4;
        },
        3.0));
    t.RunSeconds(1.0);  // the last one walks to its slot
    const auto* centre = player.Islands[0].Get();
    for (auto& unit : player.Units) {
        EXPECT_EQ(static_cast<const GenericIsland*>(unit->CurrentIsland.Get()), centre);
        EXPECT_FALSE(unit->isMoving());
        EXPECT_EQ(unit->bodyRenderer->material, LevelManager::GetColorUnit(0));
    }
    size_t unitSounds = 0;
    for (const engine::AudioRequest& r : engine::Audio::TakeRequests())
        unitSounds += r.clip.name == scenes::Sounds::TakeUnit().name;
    EXPECT_EQ(unitSounds, 2u);

    // After the enemy until the touch locks the group in battle.
    ASSERT_TRUE(t.RunUntil(
        [&] {
            if (player.Lock) return true;
            const Vec3 to = enemy->GetTransform().Position() - player.GetTransform().Position();
            stick.SetDirection(glm::normalize(Vec2{to.x, to.z}));
            return false;
        },
        20.0));
    EXPECT_TRUE(enemy->Lock) << "the touch starts the enemy's battle too";
    ASSERT_TRUE(t.RunUntil([&] { return camera.isBattle; }, 2.0));
    EXPECT_FALSE(Varn::AI::GenericAI::Move);

    ASSERT_TRUE(t.RunUntil([&] { return !enemy; }, 10.0));
    EXPECT_EQ(t.log.Count("vibration"), 1u);
    EXPECT_FALSE(t.log.Contains("CallLoseState"));
    EXPECT_FALSE(player.Lock);
    EXPECT_FALSE(camera.isBattle);
    EXPECT_TRUE(Varn::AI::GenericAI::Move);
    ASSERT_EQ(player.Units.size(), 4u);
    for (auto& unit : player.Units) {
        EXPECT_GT(unit->CurrentHealth(), 0.0f);
        EXPECT_LT(unit->CurrentHealth(), unit->maxHealth);
    }
    // About half of the enemy's tiles sink; the rest float free, or the player took them.
    for (auto& tile : enemyTiles) {
        if (!tile) continue;
        if (tile->islandSystem)
            EXPECT_EQ(tile->islandSystem.Get(), &player);
        else
            EXPECT_EQ(tile->GetObject().Tag(), "NeutralIsland");
    }
}

}  // namespace
