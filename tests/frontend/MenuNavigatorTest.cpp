#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "frontend/MenuNavigator.h"
#include "frontend/UiTree.h"
#include "support/TestWorld.h"

using engine::Vec2;

namespace {

// A menu of two rows: Play and Shop side by side on top, Sound below Play, a disabled Quit
// below Shop, and a stick over everything that the keys must never land on.
struct Menu : ::testing::Test {
    testing_support::TestWorld t;
    engine::SceneObject& canvas = [this]() -> engine::SceneObject& {
        t.world.SetScreenSize({1080, 1920});
        auto& o = t.Create("Canvas");
        o.AddBehaviour<engine::Canvas>();
        auto& stick = t.world.CreateObject("Stick", &o.GetTransform());
        stick.AddBehaviour<engine::UiRect>().Stretch();
        stick.AddBehaviour<engine::Joystick>();
        return o;
    }();
    template <class T>
    T& Make(const char* name, Vec2 position) {
        auto& o = t.world.CreateObject(name, &canvas.GetTransform());
        o.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, position, {300, 120});
        return o.AddBehaviour<T>();
    }
    engine::Button& play = Make<engine::Button>("Play", {-250, 300});
    engine::Button& shop = Make<engine::Button>("Shop", {250, 300});
    engine::Toggle& sound = Make<engine::Toggle>("Sound", {-250, 0});
    engine::Button& quit = Make<engine::Button>("Quit", {250, 0});
    frontend::UiTree tree;
    frontend::MenuNavigator nav;

    void SetUp() override {
        quit.interactable = false;
        tree.Build(t.world);
    }
    const engine::Selectable* Focused() const { return nav.Focused().Get(); }
};

}  // namespace

TEST_F(Menu, TabWalksInReadingOrderAndSkipsWhatTakesNoInput) {
    const engine::Selectable* order[] = {&play, &shop, &sound, &play};
    for (const engine::Selectable* expected : order) {
        nav.Step(tree, 1);
        EXPECT_EQ(Focused(), expected) << expected->GetObject().Name();
    }
    nav.Step(tree, -1);
    EXPECT_EQ(Focused(), &sound);  // backwards wraps too
}

TEST_F(Menu, ArrowsGoToTheNearestInTheirDirection) {
    nav.Move(tree, {1, 0});  // nothing focused yet: the first one
    EXPECT_EQ(Focused(), &play);
    nav.Move(tree, {1, 0});
    EXPECT_EQ(Focused(), &shop);
    nav.Move(tree, {0, 1});  // down from Shop: Quit takes no input, Sound is the way
    EXPECT_EQ(Focused(), &sound);
    nav.Move(tree, {-1, 0});  // nothing further left: stays
    EXPECT_EQ(Focused(), &sound);
    nav.Move(tree, {0, -1});
    EXPECT_EQ(Focused(), &play);
}

TEST_F(Menu, FocusIsDroppedWhenItsElementGoesAway) {
    nav.Step(tree, 1);
    ASSERT_EQ(Focused(), &play);
    play.GetObject().SetActive(false);
    tree.Build(t.world);
    nav.Refresh(tree);
    EXPECT_EQ(Focused(), nullptr);
    engine::Destroy(shop.GetObject());
    nav.Step(tree, 1);
    EXPECT_EQ(Focused(), &sound);
}

// A modal panel inside another holds the input while it is up: the outer panel's own button is
// as far out of reach as the menu beneath both.
TEST_F(Menu, TheInnermostModalPanelHoldsTheInput) {
    auto& outer = t.world.CreateObject("Outer", &canvas.GetTransform());
    outer.AddBehaviour<engine::UiRect>().Stretch();
    outer.AddBehaviour<engine::Image>().modal = true;
    auto& outerButton = t.world.CreateObject("OuterButton", &outer.GetTransform());
    outerButton.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, -400}, {300, 120});
    engine::Button& back = outerButton.AddBehaviour<engine::Button>();
    auto& inner = t.world.CreateObject("Inner", &outer.GetTransform());
    inner.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, 400}, {600, 400});
    inner.AddBehaviour<engine::Image>().modal = true;
    auto& innerButton = t.world.CreateObject("InnerButton", &inner.GetTransform());
    innerButton.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, 0}, {300, 120});
    engine::Button& ok = innerButton.AddBehaviour<engine::Button>();
    tree.Build(t.world);

    EXPECT_EQ(tree.HitTest(tree.Find("InnerButton")->rect.Center()).Get(), &ok);
    EXPECT_EQ(tree.HitTest(tree.Find("OuterButton")->rect.Center()).Get(), nullptr);
    for (int i = 0; i < 4; ++i) {
        nav.Step(tree, 1);
        EXPECT_EQ(Focused(), &ok);
    }
    // Closed, the inner panel gives the outer one its button back.
    inner.SetActive(false);
    tree.Build(t.world);
    EXPECT_EQ(tree.HitTest(tree.Find("OuterButton")->rect.Center()).Get(), &back);
}
