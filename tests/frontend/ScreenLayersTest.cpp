#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/world/Prefs.h"
#include "frontend/MenuNavigator.h"
#include "frontend/UiTree.h"
#include "platform/Device.h"
#include "screens/InGameUI.h"
#include "screens/StoredKeys.h"
#include "support/FindUi.h"
#include "support/GameSceneWorld.h"

namespace {

// The settings panel and the ad waiting panel open while the start screen is up: they are
// drawn over it, and a press on their buttons reaches them, not the skins or the name field
// laid out beneath.
TEST(ScreenLayers, PanelsOpenedOverTheStartScreenTakeThePressesOnTheirButtons) {
    testing_support::GameSceneWorld g;
    g.t.world.SetScreenSize({540, 960});
    engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);  // the terms were answered
    g.Load();

    for (const std::string panel : {"Settings", "AdsLoadingPanel"}) {
        SCOPED_TRACE(panel);
        InGameUI& ui = g.Ui();
        engine::SceneObject& shown = panel == "Settings" ? *ui.SettingsMenu : *ui.AdsLoadingPanel;
        shown.SetActive(true);
        frontend::UiTree tree;
        tree.Build(g.t.world);
        int pressed = 0;
        for (const frontend::UiTree::Item& item : tree.Items()) {
            auto* button = dynamic_cast<engine::Button*>(item.element);
            if (!button ||
                !item.element->GetObject().GetTransform().IsChildOf(shown.GetTransform()))
                continue;
            const engine::Vec2 centre = item.rect.Center();
            EXPECT_EQ(tree.HitTest(centre).Get(), button) << button->GetObject().Name();
            ++pressed;
        }
        EXPECT_GT(pressed, 0);
        shown.SetActive(false);
    }
}

// While a modal panel is up, Tab, arrows and the d-pad (the navigator's two moves) reach only
// its own controls, and a press on the settings gear outside it reaches nothing: one rule for
// the keys and the pointer. On the first start the terms panel is that panel.
struct ModalCase {
    const char* panel;
    bool firstStart;  // the terms not answered yet: their panel is up
};

class ModalPanels : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ModalPanels, KeysAndPointerReachOnlyThePanelsControls) {
    const ModalCase c = GetParam();
    testing_support::GameSceneWorld g;
    g.t.world.SetScreenSize({540, 960});
    if (!c.firstStart) engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
    g.Load();
    engine::SceneObject& shown = testing_support::Named<engine::Image>(c.panel).GetObject();
    shown.SetActive(true);
    frontend::UiTree tree;
    tree.Build(g.t.world);
    ASSERT_TRUE(tree.ModalUp());

    auto inside = [&](const engine::Selectable* s) {
        return s && s->GetObject().GetTransform().IsChildOf(shown.GetTransform());
    };
    frontend::MenuNavigator nav;
    int focused = 0;
    for (int i = 0; i < 12; ++i) {
        nav.Step(tree, i < 6 ? 1 : -1);
        EXPECT_TRUE(inside(nav.Focused().Get())) << "Tab " << i;
        focused += nav.Focused() ? 1 : 0;
    }
    const engine::Vec2 directions[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 16; ++i) {
        nav.Move(tree, directions[i % 4]);
        EXPECT_TRUE(inside(nav.Focused().Get())) << "arrow " << i;
    }
    EXPECT_GT(focused, 0);

    const frontend::UiTree::Item* gear = tree.Find("SettingsButton");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(tree.HitTest(gear->rect.Center()).Get(), nullptr);
    // Gone, the panel gives the rest of the screen back.
    shown.SetActive(false);
    if (c.firstStart)
        testing_support::Named<engine::Image>("TermsOfService").GetObject().SetActive(false);
    tree.Build(g.t.world);
    EXPECT_FALSE(tree.ModalUp());
    EXPECT_NE(tree.HitTest(gear->rect.Center()).Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachPanel, ModalPanels,
    ::testing::Values(ModalCase{"TermsOfService", true}, ModalCase{"Settings", true},
                      ModalCase{"Settings", false}, ModalCase{"AdsLoadingPanel", false},
                      ModalCase{"RateUs", false}, ModalCase{"ScoreMenu", false}),
    [](const ::testing::TestParamInfo<ModalCase>& p) {
        return std::string{p.param.panel} + (p.param.firstStart ? "OnFirstStart" : "");
    });

}  // namespace

namespace {

// The start screen lays out for tall and wide windows down to the smallest: the skins never
// lie over the level bar, the name or the play buttons, nor over the raft in the middle, and
// everything stays on screen.
class StartScreenLayout : public ::testing::TestWithParam<engine::Vec2> {};

TEST_P(StartScreenLayout, NothingOverlapsAndAllIsOnScreen) {
    const engine::Vec2 screen = GetParam();
    testing_support::GameSceneWorld g;
    g.t.world.SetScreenSize(screen);
    engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
    g.Load();
    g.t.RunFrames(1);
    frontend::UiTree tree;
    tree.Build(g.t.world);
    auto rect = [&](const std::string& name) {
        const frontend::UiTree::Item* item = tree.Find(name);
        EXPECT_NE(item, nullptr) << name;
        return item ? item->rect : frontend::PixelRect{};
    };
    auto overlap = [](const frontend::PixelRect& a, const frontend::PixelRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const std::vector<std::string> rest = {"LevelTitle", "Progress", "Clevel", "Nlevel",
                                           "NameTitle",  "Name",     "Play",   "PlayWithBonus"};
    std::vector<std::string> skins = {"SkinsTitle"};
    for (int i = 0; i < 8; ++i) skins.push_back("Skin" + std::to_string(i));
    // The raft floats in the middle of the view.
    const frontend::PixelRect raft{screen * 0.5f - screen * engine::Vec2{0.08f, 0.05f},
                                   screen * 0.5f + screen * engine::Vec2{0.08f, 0.05f}};
    for (const std::string& s : skins) {
        const frontend::PixelRect r = rect(s);
        for (const std::string& o : rest) EXPECT_FALSE(overlap(r, rect(o))) << s << " over " << o;
        EXPECT_FALSE(overlap(r, raft)) << s << " over the raft";
    }
    for (const std::string& name : rest) {
        const frontend::PixelRect r = rect(name);
        for (const std::string& other : rest) {
            // The level numbers sit at the progress bar's ends, which may touch them.
            if (other == name || name == "Progress" || other == "Progress") continue;
            EXPECT_FALSE(overlap(r, rect(other))) << name << " over " << other;
        }
    }
    for (const auto& names : {rest, skins})
        for (const std::string& name : names) {
            const frontend::PixelRect r = rect(name);
            EXPECT_GE(r.min.x, -0.5f) << name;
            EXPECT_GE(r.min.y, -0.5f) << name;
            EXPECT_LE(r.max.x, screen.x + 0.5f) << name;
            EXPECT_LE(r.max.y, screen.y + 0.5f) << name;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartScreenLayout,
                         ::testing::Values(engine::Vec2{540, 960}, engine::Vec2{1000, 560},
                                           engine::Vec2{320, 480}, engine::Vec2{480, 320},
                                           engine::Vec2{1080, 1920}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& p) {
                             return std::to_string(static_cast<int>(p.param.x)) + "x" +
                                    std::to_string(static_cast<int>(p.param.y));
                         });

}  // namespace

namespace {

// The settings panel fits any window down to the smallest, short landscape ones too: the
// panel and every control on it (the developer's button included, with diagnostics on) lie
// inside the window, apart from each other, and a press on each reaches it. Whether the window
// took its size before the panel opened or while it was up (the stage paused behind it).
class SettingsPanelLayout : public ::testing::TestWithParam<engine::Vec2> {};

TEST_P(SettingsPanelLayout, EveryControlIsInsideTheWindowAndTakesItsPress) {
    const engine::Vec2 screen = GetParam();
    auto overlap = [](const frontend::PixelRect& a, const frontend::PixelRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    auto inside = [](const frontend::PixelRect& r, const frontend::PixelRect& in) {
        return r.min.x >= in.min.x - 0.5f && r.min.y >= in.min.y - 0.5f &&
               r.max.x <= in.max.x + 0.5f && r.max.y <= in.max.y + 0.5f;
    };
    for (const bool resizedWhileOpen : {false, true}) {
        SCOPED_TRACE(resizedWhileOpen ? "resized while open" : "opened after the resize");
        testing_support::GameSceneWorld g;
        platform::Services::SetDiagnostics(true);
        engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
        g.t.world.SetScreenSize(resizedWhileOpen ? engine::Vec2{540, 960} : screen);
        g.Load();
        InGameUI& ui = g.Ui();
        ui.SettingsOpen();
        if (resizedWhileOpen) g.t.world.SetScreenSize(screen);
        g.t.RunFrames(1);
        frontend::UiTree tree;
        tree.Build(g.t.world);
        const frontend::UiTree::Item* panel = tree.Find("Settings");
        ASSERT_NE(panel, nullptr);
        const frontend::PixelRect window{{0, 0}, screen};
        EXPECT_TRUE(inside(panel->rect, window));

        std::vector<const frontend::UiTree::Item*> controls;
        std::vector<std::string> names;
        for (const frontend::UiTree::Item& item : tree.Items()) {
            const engine::SceneObject& o = item.element->GetObject();
            if (!o.GetTransform().IsChildOf(ui.SettingsMenu->GetTransform())) continue;
            // Every text and face stays on the panel.
            EXPECT_TRUE(inside(item.rect, panel->rect)) << o.Name();
            if (!dynamic_cast<engine::Selectable*>(item.element)) continue;
            controls.push_back(&item);
            names.push_back(o.Name());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Sound", "Vibro", "WaterToggle", "Reset",
                                                   "Close", "Mediation"}));
        for (size_t i = 0; i < controls.size(); ++i) {
            const frontend::UiTree::Item& c = *controls[i];
            EXPECT_TRUE(inside(c.rect, window)) << names[i];
            EXPECT_EQ(tree.HitTest(c.rect.Center()).Get(), c.element) << names[i];
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(c.rect, controls[j]->rect))
                    << names[i] << " over " << names[j];
        }
        platform::Services::SetDiagnostics(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsPanelLayout,
                         ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{540, 960},
                                           engine::Vec2{1000, 560}, engine::Vec2{320, 480},
                                           engine::Vec2{2560, 720}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& p) {
                             return std::to_string(static_cast<int>(p.param.x)) + "x" +
                                    std::to_string(static_cast<int>(p.param.y));
                         });

}  // namespace
