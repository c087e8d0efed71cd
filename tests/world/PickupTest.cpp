/*
 * Plays pickups through their whole life: a tile tagged FriendIsland touches one, its Enter
 * animation runs, and for a chest Deactivate then pays the money, frees the grid cell and hides
 * the object. A mine stops after its animation. The tests place copies of the game's templates,
 * lay tagged tiles over them, let time pass and read the saved preferences, the money text and the
 * recorded vibrations. The last tests cover payment without a screen and the start hint.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/look/Animator.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextElement.h"
#include "engine/world/Prefs.h"
#include "platform/Device.h"
#include "scenes/Templates.h"
#include "screens/InGameUI.h"
#include "screens/Wallet.h"
#include "support/Installed.h"
#include "support/IslandScene.h"
#include "world/Explosive.h"
#include "world/LoopObj.h"
#include "world/MoneyDebris.h"
#include "world/Node.h"
#include "world/SetUnitOnBoat.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::Generic::Node;

namespace {

// A chest and a mine from the game's templates on grid cells, an in-game UI that counts the
// money, and a device that records vibrations.
struct PickupTest : ::testing::Test {
    // Members are built in this order: the scene, the money text and the UI all use the world, so
    // it has to come first.
    TestWorld t;
    IslandScene scene{t, 20.0f};
    testing_support::Installed<platform::RecordingDevice> device;
    engine::TextElement& extraMoney = t.Create("ExtraMoney").AddBehaviour<engine::TextElement>();
    // Built by a lambda so that ExtraMoney is linked before any frame runs. It reads extraMoney,
    // which therefore has to be declared above.
    InGameUI& ui = [this]() -> InGameUI& {
        auto& u = t.Create("InGameUI").AddBehaviour<InGameUI>();
        u.ExtraMoney = &extraMoney;
        return u;
    }();

    template <class Pickup>
    Pickup& Place(const engine::Template& tmpl, const std::shared_ptr<Node>& cell) {
        // The copy starts at the origin and only a cell moves it, so without a cell it stays
        // there. The template must carry a Pickup, because the result is dereferenced unchecked.
        engine::SceneObject& o = engine::Copy(tmpl, nullptr, Vec3{0.0f});
        if (cell) cell->SetObject(&o);
        return *o.GetBehaviour<Pickup>();
    }
    // A tile of a group with `tag` put on `position`.
    void Touch(const Vec3& position, const std::string& tag) {
        scene.FreeTile(position).GetObject().SetTag(tag);
    }
};

TEST_F(PickupTest, AChestTouchedByThePlayerPaysIntoTheUnbankedMoneyAndLeavesItsCell) {
    struct Case {
        int vibro;
        int count;
        int vibrations;
    };
    // A Vibro setting of 0 lets the device vibrate and 1 silences it. An empty chest pays nothing
    // but still vibrates, frees its cell and hides.
    for (const Case c : {Case{0, 15, 1}, Case{1, 15, 0}, Case{0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "Vibro " << c.vibro << ", count " << c.count);
        engine::Prefs::SetInt("Vibro", c.vibro);
        // Starting from 3 shows that the payment is added to the sum, not written over it: 3 + 15
        // = 18.
        engine::Prefs::SetInt("ExtraMoney", 3);
        // The device outlives the loop, so its count is reset for each case.
        device->vibrations = 0;
        auto cell = std::make_shared<Node>(Vec3{4, 0, 6}, 7, 8);
        auto& chest = Place<MoneyDebris>(scenes::Templates::Chest(), cell);
        chest.count = c.count;
        t.RunFixedSteps(1);
        Touch(Vec3{4, 0, 6}, "FriendIsland");
        // At 0.2 s the animation is still running and the chest is visible; by 0.7 s it has ended
        // and the chest has paid.
        t.RunSeconds(0.2);
        EXPECT_TRUE(chest.GetObject().ActiveSelf()) << "the animation plays first";
        t.RunSeconds(0.5);
        EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), 3 + c.count);
        EXPECT_EQ(extraMoney.text, std::to_string(3 + c.count));
        EXPECT_EQ(device->vibrations, c.vibrations);
        EXPECT_TRUE(cell->IsEmpty());
        EXPECT_FALSE(chest.GetObject().ActiveSelf());
        EXPECT_TRUE(chest.Alive()) << "hidden, not destroyed";
    }
}

TEST_F(PickupTest, AChestPaysOnceHoweverManyTilesTouchItAndNotAgainOnceHidden) {
    auto& chest = Place<MoneyDebris>(scenes::Templates::Chest(), nullptr);
    chest.GetTransform().SetPosition(Vec3{0, 0, 0});
    chest.count = 10;
    // Two tiles touch in the same step and a third comes later. The total has to be 10, not 20 or
    // 30.
    Touch(Vec3{0.8f, 0, 0}, "FriendIsland");
    Touch(Vec3{-0.8f, 0, 0}, "FriendIsland");
    t.RunSeconds(0.1);
    Touch(Vec3{0, 0, 0.8f}, "FriendIsland");  // a later touch while the animation runs
    t.RunSeconds(2.0);
    EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), 10) << "placed without a cell, still pays";
    EXPECT_FALSE(chest.GetObject().ActiveSelf());
    // A direct call on a chest that is already hidden must not pay again.
    chest.Deactivate();
    EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), 10);
    EXPECT_EQ(device->vibrations, 1);
}

TEST_F(PickupTest, EnemyTilesAreIgnoredAndAMineOnlyPlaysItsAnimation) {
    auto chestCell = std::make_shared<Node>(Vec3{-6, 0, 0}, 2, 5);
    auto mineCell = std::make_shared<Node>(Vec3{6, 0, 0}, 8, 5);
    auto& chest = Place<MoneyDebris>(scenes::Templates::Chest(), chestCell);
    auto& mine = Place<Explosive>(scenes::Templates::Mine(), mineCell);
    Touch(Vec3{-6, 0, 0}, "EnemyIsland");
    Touch(Vec3{6, 0, 0}, "EnemyIsland");
    t.RunSeconds(1.0);
    EXPECT_TRUE(chest.GetObject().ActiveSelf());
    // An empty name means that no animation has been started.
    EXPECT_EQ(chest.GetBehaviour<engine::Animator>()->Playing(), "");
    EXPECT_EQ(mine.GetBehaviour<engine::Animator>()->Playing(), "");

    Touch(Vec3{6, 0, 0}, "FriendIsland");
    t.RunSeconds(1.0);
    EXPECT_EQ(mine.GetBehaviour<engine::Animator>()->Playing(), "Enter");
    // Unlike a chest, a mine stays visible and keeps its cell after the animation.
    EXPECT_TRUE(mine.GetObject().ActiveSelf());
    EXPECT_FALSE(mineCell->IsEmpty());
    EXPECT_FALSE(chestCell->IsEmpty());
    EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), 0);
}

TEST_F(PickupTest, ALateDeactivateDoesNotFreeACellThatHoldsSomethingElse) {
    auto cell = std::make_shared<Node>(Vec3{2, 0, 2}, 6, 6);
    auto& mine = Place<Explosive>(scenes::Templates::Mine(), cell);
    engine::SceneObject& chestObject =
        engine::Copy(scenes::Templates::Chest(), nullptr, Vec3{0.0f});
    // Only the chest's side of the link is set: the cell still holds the mine. Deactivate has to
    // compare the occupant with itself before it frees the cell.
    chestObject.GetBehaviour<MoneyDebris>()->SetMyNode(cell);  // a link left from earlier
    chestObject.GetBehaviour<MoneyDebris>()->Deactivate();
    EXPECT_EQ(cell->NodeObject.Get(), &mine.GetObject());
}

TEST(ChestMoney, CountsWhetherOrNotAScreenShowsIt) {
    // There is no in-game UI in this world, so the payment cannot depend on a money text being
    // present.
    TestWorld t;
    engine::SceneObject& chest = engine::Copy(scenes::Templates::Chest(), nullptr, Vec3{0.0f});
    chest.GetBehaviour<MoneyDebris>()->count = 12;
    chest.GetBehaviour<MoneyDebris>()->Deactivate();
    EXPECT_EQ(Wallet::LevelMoney(), 12);
}

TEST(StartHint, HidesAtTheFirstTouchAndTheSeatedFigureTakesItsPose) {
    TestWorld t;
    engine::SceneObject& hint = t.Create("Hint");
    hint.AddBehaviour<LoopObj>();
    engine::SceneObject& figure = t.Create("Figure");
    auto& animator = figure.AddBehaviour<engine::Animator>();
    figure.AddBehaviour<SetUnitOnBoat>().UnitAnimator = &animator;
    t.RunFrames(3);
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_TRUE(animator.IsTriggerSet("onboat"));
    // Trigger names are case-sensitive, and the pose is set under the lower-case one.
    EXPECT_FALSE(animator.IsTriggerSet("Onboat"));
    t.world.Input().pointerDown = true;
    t.RunFrames(1);
    EXPECT_FALSE(hint.ActiveSelf());
}

// Keys and a gamepad steer through the stick without touching the screen: that counts too.
TEST(StartHint, HidesWhenTheStickIsSteeredByKeysOrAGamepad) {
    TestWorld t;
    engine::SceneObject& hint = t.Create("Hint");
    auto& stick = t.Create("Stick").AddBehaviour<engine::Joystick>();
    hint.AddBehaviour<LoopObj>().stick = &stick;
    t.RunFrames(3);
    EXPECT_TRUE(hint.ActiveSelf());
    // pointerDown is never set here, so only the stick's direction can hide the hint.
    stick.SetDirection({0.0f, 1.0f});
    t.RunFrames(1);
    EXPECT_FALSE(hint.ActiveSelf());
}

}  // namespace
