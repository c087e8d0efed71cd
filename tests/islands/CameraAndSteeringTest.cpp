#include <gtest/gtest.h>

#include "engine/world/Prefs.h"
#include "islands/CameraLook.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/GenericAI.h"
#include "islands/LockRotation.h"
#include "support/Expect.h"
#include "support/IslandScene.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::AI::GenericAI;
using Varn::IslandsNamespace::LevelManager;
using Varn::Utility::CameraLook;
using Varn::Utility::FreeInputIslandSystem;

using testing_support::ExpectNear;

namespace {

TEST(CameraLook, FollowsTheGroupWithItsOffsetAndGlidesOverABattle) {
    TestWorld t;
    engine::SceneObject& target = t.Create("Group", Vec3{10, 0, 0});
    engine::SceneObject& cameraObject = t.Create("Camera");
    auto& camera = cameraObject.AddBehaviour<CameraLook>();
    camera.lookTarget = &target.GetTransform();
    camera.cameraTransform = &cameraObject.GetTransform();
    camera.lookOffset = Vec3{0, 10, -10};
    camera.angle = Vec3{50, 0, 0};

    t.RunFixedSteps(1);
    ExpectNear(camera.BaseLookOffset, Vec3{0, 10, -10});
    ExpectNear(cameraObject.GetTransform().Position(), Vec3{1.5f, 1.5f, -1.5f});
    ExpectNear(cameraObject.GetTransform().EulerAngles(), Vec3{50, 0, 0}, 1e-3f);

    // The battle view looks at the contact with the first frame's offset and keeps the turn.
    camera.lookOffset = Vec3{0, 20, -20};
    camera.isBattle = true;
    camera.battleTarget = Vec3{4, 0, 0};
    cameraObject.GetTransform().SetEulerAngles(Vec3{30, 0, 0});
    const Vec3 before = cameraObject.GetTransform().Position();
    t.RunFixedSteps(1);
    ExpectNear(cameraObject.GetTransform().Position(),
               before + (Vec3{4, 10, -10} - before) * 0.05f);
    ExpectNear(cameraObject.GetTransform().EulerAngles(), Vec3{30, 0, 0}, 1e-3f);
}

TEST(LockRotation, KeepsTheWorldRotationWhileTheParentTurns) {
    TestWorld t;
    engine::SceneObject& parent = t.Create("Group");
    engine::SceneObject& child = t.world.CreateObject("Label", &parent.GetTransform());
    auto& lock = child.AddBehaviour<Varn::Utility::LockRotation>();
    lock.lockTransform = &child.GetTransform();
    lock.startRotation = Vec3{60, 0, 0};
    parent.GetTransform().SetEulerAngles(Vec3{0, 90, 0});
    t.RunFrames(1);
    ExpectNear(child.GetTransform().EulerAngles(), Vec3{60, 0, 0}, 1e-3f);
}

// The colour draw comes after the first steering choice, which takes two draws for the
// circle point. The colour holds for tiles taken later too, whichever of the group and its
// steering is set up first.
TEST(GenericAI, TheEnemyColourIsNeverThePlayers) {
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        TestWorld t;
        IslandScene scene{t};
        engine::Prefs::SetInt("ActiveSkin", 5);
        // Behaviours are set up in the order they were added.
        GenericAI* ai = k % 2 == 1 ? &t.Create("Steering").AddBehaviour<GenericAI>() : nullptr;
        auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
        if (!ai) ai = &enemy.GetObject().AddBehaviour<GenericAI>();
        ai->islandSystem = &enemy;
        scene.FreeTile(Vec3{2, 0, 0});
        t.Random().Script({0.5f, 0.5f, (static_cast<float>(k) + 0.5f) / 7.0f});
        t.RunFrames(1);
        EXPECT_EQ(t.Random().ScriptedLeft(), 0u);
        const int expected = (5 + 1 + k) % 8;  // a draw of 4 gives 1
        EXPECT_NE(expected, 5);
        EXPECT_EQ(enemy.IslandSkinID(), expected);
        const engine::Material* colour = LevelManager::GetColor(expected);
        EXPECT_EQ(enemy.IslandSkin(), colour);
        t.RunSeconds(1.0);
        ASSERT_EQ(enemy.Islands.size(), 2u);
        for (auto& tile : enemy.Islands) EXPECT_EQ(tile->Materials[0]->material, colour);
    }
}

TEST(GenericAI, TheWanderIsPulledTowardsTheMiddle) {
    TestWorld t;
    IslandScene scene{t, 20.0f};
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{10, 0, 0});
    auto& ai = enemy.GetObject().AddBehaviour<GenericAI>();
    ai.islandSystem = &enemy;
    t.RunSeconds(1.9);
    // The first choice came before the area size was known: no input of its own.
    ExpectNear(enemy.InputAxis(), Vec3{0.0f});
    t.Random().Script({0.5f, 0.5f});  // the circle's centre
    t.RunSeconds(0.2);
    ExpectNear(enemy.InputAxis(), Vec3{-0.1f, 0, 0});

    // While the player fights, the enemy stands still from the next fixed step on.
    GenericAI::Move = false;
    t.RunFixedSteps(1);
    ExpectNear(enemy.InputAxis(), Vec3{0.0f});
}

}  // namespace
