/*
 * Drives the UI elements from code and checks what they report, what they refuse and where they
 * are laid out. The fixture puts a canvas into a test world, and Add hangs elements below it. The
 * listeners collect calls in local variables, so a test compares the whole sequence of
 * notifications, including those that must not come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

using engine::Rect;
using engine::Vec2;

namespace {
// The members initialise one another from top to bottom: the world makes the canvas object, which
// then receives the Canvas. Their order must stay.
struct UiFixture : ::testing::Test {
    testing_support::TestWorld t;
    engine::SceneObject& canvasObject = t.Create("Canvas");
    engine::Canvas& canvas = canvasObject.AddBehaviour<engine::Canvas>();

    template <class T>
    T& Add(const std::string& name, engine::SceneObject* parent = nullptr) {
        // Without a parent the element goes directly below the canvas.
        auto& o = t.world.CreateObject(name, &(parent ? *parent : canvasObject).GetTransform());
        return o.AddBehaviour<T>();
    }
};
}  // namespace

TEST_F(UiFixture, ToggleReportsEveryChangeAndOnlyChanges) {
    auto& toggle = Add<engine::Toggle>("Sound");
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    // Of the four calls, the second changes nothing and the fourth asks for silence, so two
    // reports remain.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle.IsOn());

    // The toggle was on, so the click turns it off and adds the third entry.
    EXPECT_TRUE(toggle.Click());
    toggle.interactable = false;
    EXPECT_FALSE(toggle.Click());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
    // Code still changes a toggle the player cannot, and that is reported too.
    toggle.SetIsOn(true);
    EXPECT_EQ(changes.back(), true);
}

TEST_F(UiFixture, ButtonFiresOnlyWhenItAcceptsInput) {
    auto& button = Add<engine::Button>("Play");
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    EXPECT_TRUE(button.Click());
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    // What blocked the last click is undone before the next block is tried, so a refusal has one
    // cause: not interactable, an inactive parent object, or a disabled component.
    button.interactable = true;
    canvasObject.SetActive(false);
    EXPECT_FALSE(button.Click());
    canvasObject.SetActive(true);
    button.enabled = false;
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, SliderClampsAndReportsChanges) {
    auto& slider = Add<engine::Slider>("Volume");
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    slider.SetValue(0.4f);
    slider.SetValue(3.0f);
    slider.SetValue(1.0f);  // already there after clamping
    slider.SetValue(-2.0f);
    // NaN compares false with both limits, so a clamp would not reliably catch it. It must be
    // logged, reported to no listener, and leave the value at 0.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    // 3 is clamped to 1 and -2 to 0, and listeners receive the clamped value.
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_TRUE(t.log.Contains("error: Slider on Volume"));
}

TEST_F(UiFixture, InputFieldKeepsWholeCharactersWithinItsLimit) {
    auto& field = Add<engine::InputField>("Name");
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    // The limit counts characters, not bytes: the first five are kept, and they take six bytes.
    field.SetText("h\xC3\xA9llo w\xC3\xB6rld");  // "héllo wörld"
    EXPECT_EQ(field.Text(), "h\xC3\xA9llo");
    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());
    EXPECT_EQ(field.Text(), "h");  // the two bytes of é went together
    // The literal is split because a hex escape takes in all hex digits that follow, and d, e and
    // f are such digits. With h already there, a, b, c and the euro sign fill the five places, and
    // the rest is dropped.
    EXPECT_TRUE(
        field.Type("a\nb\tc\xE2\x82\xAC"
                   "defg"));  // control characters are dropped
    EXPECT_EQ(field.Text(), "habc\xE2\x82\xAC");
    EXPECT_FALSE(field.Type("x"));  // full
    EXPECT_TRUE(field.EndEdit());
    EXPECT_TRUE(ended.size() == 1 && ended[0] == "habc\xE2\x82\xAC");

    field.interactable = false;
    EXPECT_FALSE(field.Type("z"));
    EXPECT_FALSE(field.Backspace());
    EXPECT_FALSE(field.EndEdit());
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(UiFixture, RectanglesResolveAgainstTheirParents) {
    auto& panel = Add<engine::Button>("Panel").GetRect();
    // The anchor is the corner (1080, 1920) of the canvas. An offset of -100 puts the centre at
    // (980, 1820), and half of 200 on either side gives 880 to 1080 and 1720 to 1920.
    panel.Place({1, 1}, {-100, -100}, {200, 200});  // top right corner
    EXPECT_EQ(panel.Resolved(), (Rect{{880, 1720}, {1080, 1920}}));

    // A plain grouping object passes its parent's rectangle through.
    engine::SceneObject& group = t.world.CreateObject("Group", &panel.GetTransform());
    auto& inner = Add<engine::Button>("Inner", &group).GetRect();
    inner.Stretch(10);
    EXPECT_EQ(inner.Resolved(), (Rect{{890, 1730}, {1070, 1910}}));

    // The anchors span the bottom edge, so the offsets count from its two ends: 0 + 20 and 1080 -
    // 20 in x, 40 and 140 in y.
    auto& bar = Add<engine::Button>("Bar").GetRect();
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.offsetMin = {20, 40};
    bar.offsetMax = {-20, 140};
    EXPECT_EQ(bar.Resolved(), (Rect{{20, 40}, {1060, 140}}));

    // A landscape window widens the canvas instead of squashing the UI.
    t.world.SetScreenSize({1920, 1080});
    EXPECT_NEAR(canvas.Scale(), 1.0f, 1e-5f);
    // At scale 1 the canvas is now 1920 wide, and the bar still ends 20 before its right edge.
    EXPECT_NEAR(bar.Resolved().max.x, 1900.0f, 1e-3f);
    // A smaller screen of the reference shape keeps the layout and scales it.
    t.world.SetScreenSize({540, 960});
    EXPECT_NEAR(canvas.Scale(), 0.5f, 1e-6f);
    EXPECT_EQ(canvas.Size(), (Vec2{1080, 1920}));
    // Screen y runs down while canvas y runs up: 1720 * 0.5 is 860 from the bottom, which is 960 -
    // 860 = 100 from the top.
    const Vec2 screen = canvas.CanvasToScreen({880, 1720});
    EXPECT_EQ(screen, (Vec2{440, 100}));
    EXPECT_EQ(canvas.ScreenToCanvas(screen), (Vec2{880, 1720}));
}
