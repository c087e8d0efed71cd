/*
 * Drives an on-screen joystick through pointer presses, drags and keyboard directions, and reads
 * back one direction vector. The fixture builds a canvas with the stick as its child; pointer
 * positions are in screen pixels and are scaled by the canvas before they become a direction. A
 * press has to be accepted before drags count, and a held pointer overrides the keyboard.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "support/Expect.h"
#include "support/TestWorld.h"

using engine::Vec2;
using testing_support::ExpectNear;

namespace {

// A stick covering the lower half of a reference-sized screen; screen y grows downwards.
struct JoystickFixture : ::testing::Test {
    // The members are initialised in this order, and each one uses those above it: the world makes
    // the canvas object, which then parents the stick.
    testing_support::TestWorld t;
    engine::SceneObject& canvasObject = t.Create("Canvas");
    engine::Canvas& canvas = canvasObject.AddBehaviour<engine::Canvas>();
    engine::Joystick& stick = [this]() -> engine::Joystick& {
        auto& o = t.world.CreateObject("Stick", &canvasObject.GetTransform());
        auto& j = o.AddBehaviour<engine::Joystick>();
        // Anchors count from the bottom, unlike screen pixels: 0 to 0.5 here takes a press at y
        // 1500 and refuses one at y 500.
        j.GetRect().anchorMin = {0, 0};
        j.GetRect().anchorMax = {1, 0.5f};
        j.GetRect().offsetMin = j.GetRect().offsetMax = Vec2{0};
        return j;
    }();
};

}  // namespace

TEST_F(JoystickFixture, DirectionFollowsTheDragWithinTheUnitDisc) {
    ExpectNear(stick.Direction(), {0, 0});
    ASSERT_TRUE(stick.Press({540, 1500}));
    ExpectNear(stick.Direction(), {0, 0});
    // 75 units give 0.5, so full deflection takes 150. Longer drags keep their angle but are cut
    // to length 1.
    stick.Drag({540, 1500 - 75});  // up on screen is up for the stick
    ExpectNear(stick.Direction(), {0, 0.5f});
    stick.Drag({540 + 1000, 1500});
    ExpectNear(stick.Direction(), {1, 0});
    stick.Drag({540 - 300, 1500 + 300});
    ExpectNear(stick.Direction(), {-std::sqrt(0.5f), -std::sqrt(0.5f)});
    stick.Release();
    ExpectNear(stick.Direction(), {0, 0});
    stick.Drag({540, 0});  // dragging without a press moves nothing
    ExpectNear(stick.Direction(), {0, 0});
}

TEST_F(JoystickFixture, PressOutsideItsRectangleOrWhileOffIsIgnored) {
    EXPECT_FALSE(stick.Press({540, 500}));  // upper half of the screen
    EXPECT_FALSE(stick.Held());
    stick.interactable = false;
    EXPECT_FALSE(stick.Press({540, 1500}));
    EXPECT_FALSE(stick.Held());
}

TEST_F(JoystickFixture, TravelIsMeasuredInCanvasUnits) {
    t.world.SetScreenSize({540, 960});  // half the reference: 75 pixels are 150 units
    ASSERT_TRUE(stick.Press({270, 750}));
    stick.Drag({270 + 75, 750});
    ExpectNear(stick.Direction(), {1, 0});
}

TEST_F(JoystickFixture, KeyboardDirectionIsClampedAndDroppable) {
    // Length 5 is scaled down to 1, giving (0.6, 0.8). Shorter vectors pass unchanged, and one
    // with a component that is not a number becomes zero.
    stick.SetDirection({3, 4});
    ExpectNear(stick.Direction(), {0.6f, 0.8f});
    stick.SetDirection({0.2f, -0.1f});
    ExpectNear(stick.Direction(), {0.2f, -0.1f});
    stick.SetDirection({std::nanf(""), 1});
    ExpectNear(stick.Direction(), {0, 0});

    stick.SetDirection({1, 0});
    ASSERT_TRUE(stick.Press({540, 1500}));
    stick.Drag({540, 1500 + 150});
    ExpectNear(stick.Direction(), {0, -1});  // a held pointer wins
    // Clears both sources: had the keyboard direction (1, 0) been kept, it would show again once
    // the pointer is gone.
    stick.DropInput();
    EXPECT_FALSE(stick.Held());
    ExpectNear(stick.Direction(), {0, 0});
}

TEST_F(JoystickFixture, HidingTheStickLetsGo) {
    ASSERT_TRUE(stick.Press({540, 1500}));
    stick.Drag({700, 1500});
    stick.SetDirection({0, 1});
    // Deactivating the parent canvas is enough, and neither the press nor the keyboard direction
    // comes back on reactivation.
    canvasObject.SetActive(false);
    ExpectNear(stick.Direction(), {0, 0});
    canvasObject.SetActive(true);
    EXPECT_FALSE(stick.Held());
    ExpectNear(stick.Direction(), {0, 0});
}
