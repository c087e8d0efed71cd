/*
 * Checks how UI rectangles laid out in reference units, with y up, become drawable pixels with y
 * down, and which button a press at a pixel reaches. The layout tests build a small world with a
 * canvas, resolve an element's rectangle and convert it with the canvas scale and the screen size.
 * The press tests go through a UiTree instead, built once the objects and the screen size are in
 * place and then queried by pixel. Expected values are worked out by hand from the window sizes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "frontend/UiLayout.h"
#include "frontend/UiTree.h"
#include "support/Expect.h"
#include "support/TestWorld.h"

using engine::Vec2;
using frontend::PixelRect;
using frontend::UiLayout;
using testing_support::ExpectNear;

namespace {

struct WindowCase {
    const char* name;
    Vec2 screen;
    // The expected result, never given to the canvas: the tests compare it with what the canvas
    // derives from the screen size.
    float scale;  // pixels per reference unit
};

class CanvasToWindow : public ::testing::TestWithParam<WindowCase> {
  protected:
    // Must stay declared first: the two references below are initialised from it, and members are
    // initialised in declaration order.
    testing_support::TestWorld t;
    engine::SceneObject& canvasObject = t.Create("Canvas");
    engine::Canvas& canvas = canvasObject.AddBehaviour<engine::Canvas>();

    // Reads the canvas scale and screen size at the moment of the call, so a test sets its screen
    // size first. Each call adds one more element under the same canvas.
    PixelRect Place(Vec2 anchor, Vec2 position, Vec2 size) {
        auto& o = t.world.CreateObject("Element", &canvasObject.GetTransform());
        o.AddBehaviour<engine::UiRect>().Place(anchor, position, size);
        return UiLayout::ToPixels(engine::UiRect::ResolvedFor(o), canvas.Scale(),
                                  t.world.ScreenSize());
    }
};

}  // namespace

// The default window, the reference phone, a high-DPI drawable, a landscape desktop window.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasToWindow,
    ::testing::Values(WindowCase{"Default540x960", {540, 960}, 0.5f},
                      WindowCase{"Reference1080x1920", {1080, 1920}, 1.0f},
                      WindowCase{"HighDpi2160x3840", {2160, 3840}, 2.0f},
                      // Half way, in log space, between fitting the width (16/9) and the height
                      // (9/16): the UI keeps its reference size.
                      WindowCase{"Landscape1920x1080", {1920, 1080}, 1.0f}),
    [](const auto& tc) { return std::string{tc.param.name}; });

TEST_P(CanvasToWindow, AnchorsHoldTheirCornerAndTheUiScalesWithTheWindow) {
    const WindowCase& c = GetParam();
    t.world.SetScreenSize(c.screen);
    // Asserted rather than expected, since the pixel values below are all computed from this
    // scale.
    ASSERT_NEAR(canvas.Scale(), c.scale, 1e-4f);

    // A 200 x 100 box 20 units in from the top-right corner.
    const PixelRect topRight = Place({1, 1}, {-120, -70}, {200, 100});
    // The position is that of the box's centre relative to the anchor: -120 plus half the width of
    // 200 leaves the right edge at -20, and -70 plus 50 leaves the top edge at -20. At scale 0.5
    // that is a gap of 10 pixels.
    EXPECT_NEAR(topRight.max.x, c.screen.x - 20 * c.scale, 1e-3f);
    EXPECT_NEAR(topRight.min.y, 20 * c.scale, 1e-3f);
    ExpectNear(topRight.Size(), Vec2{200, 100} * c.scale);

    // Anchored bottom left: pixel y grows downwards from the top.
    const PixelRect bottomLeft = Place({0, 0}, {100, 50}, {200, 100});
    // The box covers 0..200 by 0..100 units up from the corner, so after the flip its top edge is
    // the smaller y: 960 - 50 = 910 in the 540 x 960 window.
    ExpectNear(bottomLeft.min, {0, c.screen.y - 100 * c.scale});
    ExpectNear(bottomLeft.max, {200 * c.scale, c.screen.y});

    // The middle stays in the middle whatever the aspect.
    ExpectNear(Place({0.5f, 0.5f}, {0, 0}, {300, 300}).Center(), c.screen * 0.5f);
}

TEST_P(CanvasToWindow, StretchedChildrenFillTheirParentsInset) {
    const WindowCase& c = GetParam();
    t.world.SetScreenSize(c.screen);
    auto& panel = t.world.CreateObject("Panel", &canvasObject.GetTransform());
    panel.AddBehaviour<engine::UiRect>().Stretch(40.0f);
    auto& inner = t.world.CreateObject("Inner", &panel.GetTransform());
    inner.AddBehaviour<engine::UiRect>().Stretch(10.0f);
    const PixelRect r = UiLayout::ToPixels(engine::UiRect::ResolvedFor(inner), canvas.Scale(),
                                           t.world.ScreenSize());
    // The insets add up through the parent, 40 + 10 = 50 units a side: at scale 0.5 the inner
    // rectangle runs from (25, 25) to (515, 935).
    ExpectNear(r.min, Vec2{50 * c.scale});
    ExpectNear(r.max, c.screen - Vec2{50 * c.scale});
}

TEST(UiLayoutTest, ObjectScaleShrinksAboutTheCentreAndStopsAtTheCanvas) {
    testing_support::TestWorld t;
    auto& canvasObject = t.Create("Canvas");
    canvasObject.AddBehaviour<engine::Canvas>();
    canvasObject.GetTransform().SetLocalScale({3, 3, 1});  // the canvas's own scale is the engine's
    auto& bar = t.world.CreateObject("Bar", &canvasObject.GetTransform());
    bar.GetTransform().SetLocalScale({0.5f, 1, 1});
    auto& fill = t.world.CreateObject("Fill", &bar.GetTransform());
    fill.GetTransform().SetLocalScale({0.5f, 2, 1});
    // The product of the element's own scale and its parent's: 0.5 * 0.5 and 2 * 1. Had the
    // canvas's 3 been counted, it would be (0.75, 6).
    ExpectNear(UiLayout::ScaleUnder(fill), {0.25f, 2});

    // A 200 x 40 box about (200, 120) becomes 50 x 80 about the same point, from (175, 80) to
    // (225, 160).
    const PixelRect scaled = UiLayout::Scaled({{100, 100}, {300, 140}}, {0.25f, 2});
    ExpectNear(scaled.Center(), {200, 120});
    ExpectNear(scaled.Size(), {50, 80});
    // A mirrored scale still gives a proper rectangle.
    EXPECT_GT(UiLayout::Scaled({{0, 0}, {10, 10}}, {-1, 1}).Size().x, 0.0f);
}

TEST(UiLayoutTest, PointerPointsBecomeDrawablePixelsOnHighDpiScreens) {
    ExpectNear(UiLayout::PointsToPixels({270, 480}, {2, 2}), {540, 960});
    ExpectNear(UiLayout::PointsToPixels({270, 480}, {1, 1}), {270, 480});
}

TEST(UiLayoutTest, PressesReachTheTopmostButtonAndPanelsStopThemBelow) {
    testing_support::TestWorld t;
    t.world.SetScreenSize({540, 960});
    auto& canvasObject = t.Create("Canvas");
    canvasObject.AddBehaviour<engine::Canvas>();
    auto make = [&](const char* name, engine::Transform& parent, Vec2 position, float alpha) {
        auto& o = t.world.CreateObject(name, &parent);
        o.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, position, {400, 200});
        o.AddBehaviour<engine::Image>().color = engine::Color{1, 1, 1, alpha};
        return &o;
    };
    // Creation order matters here: of siblings that overlap, the later one lies on top.
    auto* under = make("Under", canvasObject.GetTransform(), {0, 0}, 1);
    auto& underButton = under->AddBehaviour<engine::Button>();
    auto* panel = make("Panel", canvasObject.GetTransform(), {0, 150}, 1);  // over its top part
    auto* icon = make("Icon", canvasObject.GetTransform(), {0, -150}, 1);
    // Its rectangle, y 505..605 in pixels, covers the point pressed below, so that press also
    // shows that an inactive object blocks nothing.
    icon->SetActive(false);
    make("Invisible", canvasObject.GetTransform(), {0, -60}, 0);  // lays out, stops nothing

    frontend::UiTree tree;
    tree.Build(t.world);
    const Vec2 centre{270, 480};  // scale 0.5: the button spans y 430..530 in pixels
    // Pixel y 520 lies inside the button, the inactive icon and the transparent image (460..560),
    // and still reaches the button.
    EXPECT_EQ(tree.HitTest(centre + Vec2{0, 40}).Get(), &underButton);
    // Pixel y 440 is inside both the button and the panel, which spans 355..455. The panel has no
    // button of its own, so the press ends there with nothing.
    EXPECT_EQ(tree.HitTest(centre + Vec2{0, -40}).Get(), nullptr);  // under the panel
    (void)panel;

    // The tree is not built again from here on: a change to the button must show in the next hit
    // test all the same.
    underButton.interactable = false;
    EXPECT_EQ(tree.HitTest(centre + Vec2{0, 40}).Get(), nullptr);
    // Restored so that the last null can come only from the destroyed object.
    underButton.interactable = true;
    engine::Destroy(*under);
    EXPECT_EQ(tree.HitTest(centre + Vec2{0, 40}).Get(), nullptr);  // gone, not dangling
}

// The game places its boss marker by the transform, in screen pixels from the bottom left.
TEST(UiLayoutTest, AnObjectMovedByItsTransformIsDrawnAndPressedThere) {
    testing_support::TestWorld t;
    t.world.SetScreenSize({540, 960});
    auto& canvasObject = t.Create("Canvas");
    canvasObject.AddBehaviour<engine::Canvas>();
    auto& marker = t.world.CreateObject("Marker", &canvasObject.GetTransform());
    marker.AddBehaviour<engine::UiRect>().Place({0, 0}, {0, 0}, {96, 96});
    auto& button = marker.AddBehaviour<engine::Button>();
    // The position is already in pixels, so the canvas scale of 0.5 applies to the marker's size,
    // 96 to 48, but not to where it stands.
    marker.GetTransform().SetPosition({400, 700, 3});

    frontend::UiTree tree;
    tree.Build(t.world);
    ASSERT_NE(tree.Find("Marker"), nullptr);
    ExpectNear(tree.Find("Marker")->rect.Center(), {400, 960 - 700});
    ExpectNear(tree.Find("Marker")->rect.Size(), {48, 48});
    EXPECT_EQ(tree.HitTest({410, 255}).Get(), &button);
    // Inside the corner rectangle the marker would fill without the move, x 0..24 and y 936..960,
    // so nothing may answer there.
    EXPECT_EQ(tree.HitTest({10, 950}).Get(), nullptr);
}
