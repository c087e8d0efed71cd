#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/Prefs.h"
#include "frontend/UiTree.h"
#include "screens/StoredKeys.h"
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

}  // namespace
