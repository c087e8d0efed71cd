#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "frontend/StickShaping.h"
#include "frontend/UiInput.h"
#include "frontend/UiTree.h"
#include "support/Expect.h"
#include "support/TestWorld.h"

using engine::Vec2;
using frontend::StickShaping;
using testing_support::ExpectNear;

namespace {

struct ShapeCase {
    const char* name;
    Vec2 raw;
    Vec2 expected;
};

class StickShape : public ::testing::TestWithParam<ShapeCase> {};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, StickShape,
    ::testing::Values(ShapeCase{"Rest", {0, 0}, {0, 0}},
                      ShapeCase{"InsideDeadZone", {0.1f, 0.05f}, {0, 0}},
                      ShapeCase{"OnDeadZoneEdge", {0, 0.15f}, {0, 0}},
                      // Rises from zero at the edge, so there is no jump past it.
                      ShapeCase{"JustPastEdge", {0.2f, 0}, {0.05f / 0.85f, 0}},
                      ShapeCase{"HalfWayOut", {0, -0.575f}, {0, -0.5f}},
                      ShapeCase{"FullDeflection", {0, 1}, {0, 1}},
                      ShapeCase{"BeyondRimClamps", {3, 4}, {0.6f, 0.8f}},
                      ShapeCase{"DiagonalPadCorner", {1, 1}, {0.70711f, 0.70711f}},
                      ShapeCase{"NotANumber", {kNaN, 0.5f}, {0, 0}},
                      ShapeCase{"Infinite", {std::numeric_limits<float>::infinity(), 0}, {0, 0}}),
    [](const auto& tc) { return std::string{tc.param.name}; });

TEST_P(StickShape, DeadZoneAndUnitDisc) {
    const ShapeCase& c = GetParam();
    const Vec2 shaped = StickShaping::Shape(c.raw);
    ExpectNear(shaped, c.expected);
    EXPECT_LE(glm::length(shaped), 1.0f + 1e-5f);
}

TEST(StickShapingTest, DragOverTheRadiusAndAStickWithoutTravel) {
    ExpectNear(StickShaping::FromDrag({100, 100}, {100, 250}, 150.0f), {0, 1});
    ExpectNear(StickShaping::FromDrag({100, 100}, {110, 100}, 150.0f), {0, 0});
    ExpectNear(StickShaping::FromDrag({100, 100}, {400, 100}, 0.0f), {0, 0});
}

// The on-screen stick through the pointer path the window uses: it appears under the press,
// ignores a twitch, follows a drag up to full deflection and lets go on release.
TEST(StickInputTest, PointerDragsReachTheGameShapedAndClamped) {
    testing_support::TestWorld t;
    t.world.SetScreenSize({540, 960});
    auto& canvasObject = t.Create("Canvas");
    canvasObject.AddBehaviour<engine::Canvas>();
    auto& area = t.world.CreateObject("Stick", &canvasObject.GetTransform());
    area.AddBehaviour<engine::UiRect>().Stretch();
    auto& stick = area.AddBehaviour<engine::Joystick>();
    stick.radius = 150.0f;  // 75 pixels at this window's scale
    frontend::UiTree tree;
    tree.Build(t.world);
    frontend::UiInput input(t.world);

    const Vec2 press{200, 700};
    input.PointerDown(tree, press);
    ASSERT_TRUE(stick.Held());
    input.PointerMove(tree, press + Vec2{8, 0});  // about 0.11 of the radius
    ExpectNear(stick.Direction(), {0, 0});
    input.PointerMove(tree, press + Vec2{0, -75 * 0.575f});  // up on screen is up
    ExpectNear(stick.Direction(), {0, 0.5f}, 1e-3f);
    input.PointerMove(tree, press + Vec2{600, 0});
    ExpectNear(stick.Direction(), {1, 0}, 1e-3f);

    // The game drops the input (a battle starts): further drags do not bring it back.
    stick.DropInput();
    input.PointerMove(tree, press + Vec2{0, 300});
    ExpectNear(stick.Direction(), {0, 0});
    input.PointerUp(tree, press);
    input.PointerDown(tree, press);
    input.PointerMove(tree, press + Vec2{0, 300});
    ExpectNear(stick.Direction(), {0, -1}, 1e-3f);
    input.PointerUp(tree, press + Vec2{0, 300});
    EXPECT_FALSE(stick.Held());
    ExpectNear(stick.Direction(), {0, 0});
}
