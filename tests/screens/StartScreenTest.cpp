/*
 * Runs the start screen inside the full game scene and checks what it makes of the stored values:
 * skins, money, the player's name, the terms panel and the stage progress. Tests store values,
 * load the scene, press its real buttons by name and then compare the stored values with what is
 * shown. Sounds, vibrations and events are recorded, so a test can also tell that nothing
 * happened.
 */
#include "screens/StartScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/look/Audio.h"
#include "engine/ui/InputField.h"
#include "engine/world/Prefs.h"
#include "levels/Generator.h"
#include "scenes/ScreensCanvas.h"
#include "scenes/Templates.h"
#include "screens/StoredKeys.h"
#include "support/FindUi.h"
#include "support/GameSceneWorld.h"

namespace {

using testing_support::Named;

class StartScreenTest : public ::testing::Test {
  protected:
    StartScreen& Screen() { return *g.Gen().screenStart; }
    bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveSelf(); }
    // The one-shots played so far.
    std::vector<std::string> Clips() {
        // TakeRequests hands over only what has come since the last call, so the names are
        // gathered in clips and a later call returns the earlier ones too.
        for (const engine::AudioRequest& r : engine::Audio::TakeRequests())
            if (r.kind == engine::AudioRequest::Kind::PlayOneShot) clips.push_back(r.clip.name);
        return clips;
    }
    std::vector<std::string> clips;

    testing_support::GameSceneWorld g;
};

TEST_F(StartScreenTest, AFreshInstallOwnsAndWearsTheFirstSkinAndGetsANameAndTheTermsPanel) {
    engine::Prefs::SetInt(StoredKeys::ExtraMoney, 50);  // left by a level that was not won
    g.Load();
    g.t.RunFrames(1);
    StartScreen& s = Screen();
    ASSERT_EQ(s.Skins.size(), 8u);
    // Only skin 0 is selected and unlocked, and each button's colour must be that of the palette
    // tile with the same index.
    for (size_t i = 0; i < s.Skins.size(); ++i) {
        EXPECT_EQ(Shown(s.Skins[i].Selekted), i == 0) << i;
        EXPECT_EQ(Shown(s.Skins[i].Locked), i != 0) << i;
        EXPECT_EQ(s.Skins[i].color, scenes::GamePalette().tiles[i]->GetColor()) << i;
    }
    const std::string name = engine::Prefs::GetString(StoredKeys::Name);
    // A made-up name is a space and four digits from 0 to 8, such as " 4071".
    ASSERT_EQ(name.size(), 5u);
    EXPECT_EQ(name[0], ' ');
    for (char c : name.substr(1)) EXPECT_TRUE(c >= '0' && c <= '8') << name;
    EXPECT_EQ(s.Name->text, name);
    EXPECT_EQ(s.Name->GetObject().GetBehaviour<engine::InputField>()->Text(), name);
    EXPECT_EQ(s.NameText->text, name) << "the label over the player's island";
    EXPECT_TRUE(Named<engine::Image>("TermsOfService").GetObject().ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ExtraMoney), 0);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Money), 0) << "unbanked money is dropped";
    EXPECT_EQ(s.Clevel->text, "0");
    EXPECT_EQ(s.Nlevel->text, "1");
}

// The price comes from the scene's own table, so the test holds when prices change. One coin less
// must leave money, skin, sounds and events as they were.
TEST_F(StartScreenTest, ASkinIsBoughtWithExactlyItsPriceAndNotWithOneLess) {
    const int price = scenes::ScreensCanvas::kSkinCosts[3];
    engine::Prefs::SetInt(StoredKeys::Money, price - 1);
    g.Load();
    // Drops the sounds of the load: Clips() drains the pending requests and clear() forgets them,
    // so that only the presses below count.
    Clips();
    clips.clear();
    Named<engine::Button>("Skin3").Click();
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Money), price - 1);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ActiveSkin), 0);
    EXPECT_TRUE(Clips().empty());
    EXPECT_TRUE(g.events->events.empty());

    engine::Prefs::SetInt(StoredKeys::Money, price);
    Named<engine::Button>("Skin3").Click();
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Money), 0);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::UnlockedSkin(3)), 1);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ActiveSkin), 3);
    EXPECT_TRUE(Shown(Screen().Skins[3].Selekted));
    EXPECT_FALSE(Shown(Screen().Skins[3].Locked));
    EXPECT_FALSE(Shown(Screen().Skins[0].Selekted));
    EXPECT_EQ(Clips(), std::vector<std::string>{"purchase"});
    EXPECT_EQ(g.device->vibrations, 1);
    // The player's group takes the new skin within the click, with no frame run in between.
    EXPECT_EQ(g.Player().IslandSkinID(), 3);
    EXPECT_EQ(g.Player().IslandSkin(), scenes::GamePalette().tiles[3]);
    ASSERT_EQ(g.events->Names(), std::vector<std::string>{"skin_unlock"});
    EXPECT_EQ(g.events->events[0].event.params, platform::EventParams{}
                                                    .Add("skin_type", "island_color")
                                                    .Add("skin_name", "color_3")
                                                    .Add("skin_rarity", "common")
                                                    .Add("unlock_type", "soft_currency"));
    EXPECT_EQ(Named<engine::TextElement>("Money").text, "0");

    // Choosing an owned skin costs nothing and reports nothing.
    engine::Prefs::SetInt(StoredKeys::Vibro, 1);
    Named<engine::Button>("Skin0").Click();
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ActiveSkin), 0);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Money), 0);
    EXPECT_EQ(g.events->events.size(), 1u);
    // One more than before: the purchase and a single sound for choosing the owned skin.
    EXPECT_EQ(Clips().size(), 2u);
    EXPECT_EQ(g.Player().IslandSkinID(), 0);
    // Vibro stored as 1 means off, so the count stays at the one from the purchase.
    EXPECT_EQ(g.device->vibrations, 1);
}

TEST_F(StartScreenTest, ANameIsStoredAtTheEndOfEditingAndShownAsTyped) {
    g.Load();
    engine::InputField& field = *Screen().Name->GetObject().GetBehaviour<engine::InputField>();
    struct Case {
        std::string typed, stored;
    };
    // A name keeps at most 16 characters, counted as characters and not bytes: the colour tag
    // takes 15 and leaves room for the B, and "Kapitänin Übermü" is 16 although its umlauts take
    // two bytes each. Spaces alone shrink to one space.
    for (const Case& c :
         {Case{"   ", " "}, Case{"<color=#FF0000>Bob</color>", "<color=#FF0000>B"},
          Case{"Captain Ahab", "Captain Ahab"}, Case{"Kapitänin Übermütig", "Kapitänin Übermü"}}) {
        field.SetText("");
        field.Type(c.typed);
        field.EndEdit();
        EXPECT_EQ(engine::Prefs::GetString(StoredKeys::Name), c.stored) << c.typed;
        // The label is parsed as it would be drawn. One run with the whole name shows that a typed
        // colour tag stays plain text instead of colouring the rest.
        const auto runs = engine::TextElement::ParseColorRuns(Screen().NameText->text, {});
        ASSERT_EQ(runs.size(), 1u) << c.typed;
        EXPECT_EQ(runs[0].text, c.stored) << "shown literally";
    }
}

// The localization replaces texts that equal a key, so a player named like one must not have the
// name translated.
TEST_F(StartScreenTest, ANameThatIsATextKeyStaysAsStoredAfterAReload) {
    engine::Prefs::SetString(StoredKeys::Name, "PLAY");
    g.Load();
    EXPECT_EQ(Screen().Name->text, "PLAY");
    EXPECT_EQ(Screen().NameText->text, "PLAY");
    g.t.RunFrames(2);
    EXPECT_EQ(Screen().NameText->text, "PLAY") << "the player's group writes no name of its own";
}

TEST_F(StartScreenTest, DecliningTheTermsHidesThePanelAndIsRemembered) {
    g.Load();
    engine::SceneObject& panel = Named<engine::Image>("TermsOfService").GetObject();
    ASSERT_TRUE(panel.ActiveSelf());
    Named<engine::Button>("Deny").Click();
    EXPECT_FALSE(panel.ActiveSelf());
    // 0 is also what an unset key reads as, so the reload below is what proves that the answer was
    // stored.
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::TermsServiceAccept), 0);
    g.Load();
    g.t.RunFrames(1);
    // The panel is looked up again because the load builds a new scene; the reference from before
    // must not be used.
    EXPECT_FALSE(Named<engine::Image>("TermsOfService").GetObject().ActiveSelf());
}

TEST_F(StartScreenTest, TheProgressShowsTheResultScreensStageCount) {
    g.Load();
    g.Menu().stage = 3;
    // The stage was changed behind the screen's back, so it has to be refreshed by hand. Stage 3
    // fills the bar to 0.6, 0.2 for each stage, and shows markers 0 to 2.
    Screen().StartScr();
    EXPECT_FLOAT_EQ(Screen().Progress->Value(), 0.6f);
    for (size_t i = 0; i < Screen().Stages.size(); ++i)
        EXPECT_EQ(Shown(Screen().Stages[i]), i < 3) << i;
}

}  // namespace
