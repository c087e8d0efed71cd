#include <gtest/gtest.h>

#include <climits>

#include "engine/look/Audio.h"
#include "engine/world/Prefs.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "platform/Device.h"
#include "screens/Sounder.h"
#include "screens/StartScreen.h"
#include "screens/StoredKeys.h"
#include "screens/Wallet.h"
#include "support/FindUi.h"
#include "support/GameSceneWorld.h"

using testing_support::GameSceneWorld;

namespace {

struct InGameUITest : ::testing::Test {
    GameSceneWorld g;
    // Without this, a test that ends muted could hand volume 0 to the next one.
    void TearDown() override { engine::Audio::SetMasterVolume(1.0f); }
    InGameUI& Ui() { return g.Ui(); }
    bool RichWaterShown() { return Ui().Water.at(0)->ActiveSelf(); }
};

// Settings that are off show as unticked toggles, stay stored as they were, and sound off
// mutes from the first fixed step on.
TEST_F(InGameUITest, TheSceneRestoresTheStoredSettingsOntoItsToggles) {
    struct Case {
        int stored;  // for all three settings
        bool ticked;
        float volume;
        bool richWater;
    };
    // Only 1 counts as off. The 2 shows that any other value ticks the toggles and that loading
    // does not rewrite it to 0.
    for (const Case c :
         {Case{0, true, 1.0f, true}, Case{1, false, 0.0f, false}, Case{2, true, 1.0f, true}}) {
        SCOPED_TRACE(c.stored);
        // Half volume is neither of the expected results, so the check after the fixed step cannot
        // pass on a leftover value.
        engine::Audio::SetMasterVolume(0.5f);
        for (const char* key : {"Sound", "Vibro", "Water"}) engine::Prefs::SetInt(key, c.stored);
        g.Load();
        EXPECT_EQ(Ui().Sound->IsOn(), c.ticked);
        EXPECT_EQ(Ui().Vibro->IsOn(), c.ticked);
        EXPECT_EQ(Ui().WaterToggle->IsOn(), c.ticked);
        EXPECT_EQ(RichWaterShown(), c.richWater);
        EXPECT_NE(Ui().Water.at(1)->ActiveSelf(), c.richWater);
        for (const char* key : {"Sound", "Vibro", "Water"})
            EXPECT_EQ(engine::Prefs::GetInt(key), c.stored) << key;
        g.t.RunFixedSteps(1);
        EXPECT_EQ(engine::Audio::MasterVolume(), c.volume);
    }
}

// Nothing is stored beforehand, so the first press acts on absent keys, stores 1, and the second
// press stores 0. Unlike after a load, the volume follows the press at once, with no fixed step in
// between.
TEST_F(InGameUITest, TheTogglesFlipTheStoredSettingsAndTwoPressesRestoreThem) {
    g.Load();
    Ui().SettingsOpen();
    Ui().Sound->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Sound"), 1);
    EXPECT_EQ(engine::Audio::MasterVolume(), 0.0f);
    Ui().Sound->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Sound"), 0);
    EXPECT_EQ(engine::Audio::MasterVolume(), 1.0f);

    Ui().Vibro->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Vibro"), 1);
    Ui().Vibro->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Vibro"), 0);

    Ui().WaterToggle->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Water"), 1);
    EXPECT_FALSE(RichWaterShown());
    Ui().WaterToggle->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Water"), 0);
    EXPECT_TRUE(RichWaterShown());
    EXPECT_TRUE(g.t.log.Contains("Swotch water 0"));
}

// A stored 2 is neither off nor the default: each toggle reads it literally. Sound and
// vibration count it as on and switch off; water quality counts only 0 as on and stores 0.
TEST_F(InGameUITest, AStoredTwoKeepsTheLiteralReadingWhenToggled) {
    for (const char* key : {"Sound", "Vibro", "Water"}) engine::Prefs::SetInt(key, 2);
    g.Load();
    Ui().SettingsOpen();
    Ui().Sound->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Sound"), 1);
    EXPECT_EQ(engine::Audio::MasterVolume(), 0.0f);
    Ui().Vibro->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Vibro"), 1);
    Ui().WaterToggle->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Water"), 0);
    EXPECT_FALSE(RichWaterShown()) << "the objects swap all the same";
}

TEST_F(InGameUITest, ChestsAddToTheUnbankedMoneyAndBankingMovesItSaturatingAtTheIntLimit) {
    struct Case {
        int money, extra, chest;
        int extraAfterChest, moneyAfterBank;
    };
    for (const Case c : {Case{10, 3, 5, 8, 18}, Case{0, INT_MAX - 2, 10, INT_MAX, INT_MAX},
                         Case{INT_MAX - 1, 5, 0, 5, INT_MAX}}) {
        SCOPED_TRACE(c.extra);
        // After the load: the start screen drops the money of a level that was not won.
        g.Load();
        engine::Prefs::SetInt("Money", c.money);
        engine::Prefs::SetInt("ExtraMoney", c.extra);
        Wallet::Add(c.chest);
        EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), c.extraAfterChest);
        EXPECT_EQ(Ui().ExtraMoney->text, std::to_string(c.extraAfterChest));
        Wallet::Bank();
        EXPECT_EQ(engine::Prefs::GetInt("Money"), c.moneyAfterBank);
        EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), 0);
        EXPECT_EQ(Ui().Money->text, std::to_string(c.moneyAfterBank));
        EXPECT_EQ(Ui().ExtraMoney->text, "0");
    }
}

TEST_F(InGameUITest, ResetForgetsEverythingAndLoadsTheSceneAfreshAtNormalSpeed) {
    engine::Prefs::SetInt("Level", 4);
    // Sound is stored as off so that the ticked toggle after the reload proves the key is gone.
    engine::Prefs::SetInt("Sound", 1);
    g.Load();
    engine::Time::SetTimeScale(0.0f);  // pressed while a won stage's result stands
    Ui().SettingsOpen();
    EXPECT_TRUE(Ui().SettingsMenu->ActiveSelf());
    Ui().Reset();
    EXPECT_FALSE(engine::Prefs::HasKey("Level"));
    EXPECT_TRUE(g.t.log.Contains("Reset"));
    // The keys vanish inside Reset(), but the scene is replaced later. The checks below need the
    // new scene, hence the ASSERT.
    ASSERT_TRUE(g.RunUntilReloaded());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Ui().Sound->IsOn());
    EXPECT_FALSE(Ui().SettingsMenu->ActiveSelf());
}

TEST(InGameUIReset, DeletesEveryKeyAndReloadsTheGameSceneAtNormalSpeed) {
    testing_support::TestWorld t;
    int loads = 0;
    t.world.RegisterScene(1, [&](engine::World&) { ++loads; });
    engine::Prefs::SetInt("Money", 50);
    engine::Prefs::SetString("Name", "Ana");
    engine::Prefs::SetInt("TermsServiceShow", 1);
    t.world.SetTimeScale(0.0f);

    t.Create("InGameUI").AddBehaviour<InGameUI>().Reset();
    EXPECT_FALSE(engine::Prefs::HasKey("Money"));
    EXPECT_FALSE(engine::Prefs::HasKey("Name"));
    EXPECT_FALSE(engine::Prefs::HasKey("TermsServiceShow"));
    EXPECT_TRUE(t.log.Contains("Reset"));
    EXPECT_EQ(t.world.TimeScale(), 1.0f);
    EXPECT_EQ(loads, 0) << "the load waits for the next frame";
    t.RunFrames(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(t.world.ActiveScene(), 1);
}

// While once is set, a shot is dropped as long as the last clip lasts. Shot(0) plays a, Shot(1)
// right after it is dropped, and 1.1 seconds later Shot(1) plays b. With once cleared, Shot(0) and
// Play(&b) both start over the b still playing, which gives a, b, a, b.
TEST(SounderTest, AOnceSounderStartsNoClipWhileOneStillPlays) {
    testing_support::TestWorld t;
    engine::SceneObject& o = t.Create("Sounder");
    o.AddBehaviour<engine::AudioSource>();
    auto& sounder = o.AddBehaviour<Sounder>();
    const engine::SoundClip a{"a", 1.0f}, b{"b", 1.0f};
    sounder.shot = {&a, &b};
    sounder.once = true;
    t.RunFrames(1);
    // Empties the request queue, so that played holds only what the calls below start.
    engine::Audio::TakeRequests();
    sounder.Shot(0);
    sounder.Shot(1);
    sounder.Shot(7);  // past the list: nothing
    t.RunSeconds(1.1);
    sounder.Shot(1);
    sounder.once = false;
    sounder.Shot(0);
    sounder.Play(&b);
    std::vector<std::string> played;
    for (const engine::AudioRequest& r : engine::Audio::TakeRequests())
        played.push_back(r.clip.name);
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "a", "b"}));
}

}  // namespace

namespace {

// The settings panel over a running stage stops it (the boss countdown with it) and closing
// gives the world its speed back; a world stopped before stays stopped.
TEST(SettingsOverAStage, PausesTheGameAndResumesItAsItWas) {
    GameSceneWorld g;
    engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
    g.Load();
    g.Gen().screenStart->StartGame();
    g.t.RunSeconds(1.0);
    const float timer = g.Gen().bossTimer->LocalScale().x;
    ASSERT_LT(timer, 1.0f);
    InGameUI& ui = g.Ui();
    ui.SettingsOpen();
    ui.SettingsOpen();  // a second press keeps the speed it had before the first
    const uint64_t steps = g.t.world.FixedStepCount();
    g.t.RunSeconds(2.0);
    EXPECT_EQ(g.t.world.FixedStepCount(), steps);
    EXPECT_EQ(g.Gen().bossTimer->LocalScale().x, timer);
    ui.SettingsClose();
    EXPECT_EQ(g.t.world.TimeScale(), 1.0f);
    g.t.RunSeconds(1.0);
    EXPECT_LT(g.Gen().bossTimer->LocalScale().x, timer);

    g.t.world.SetTimeScale(0.0f);  // stopped, as the result screen stops it
    ui.SettingsOpen();
    ui.SettingsClose();
    EXPECT_EQ(g.t.world.TimeScale(), 0.0f);
}

// The mediation debugger is a developer's control: in the settings only with diagnostics on.
TEST(SettingsPanel, ShowsTheMediationDebuggerOnlyWithDiagnosticsOn) {
    GameSceneWorld g;
    g.Load();
    InGameUI& ui = g.Ui();
    ASSERT_TRUE(ui.Mediation);
    for (const bool on : {false, true, false}) {
        platform::Services::SetDiagnostics(on);
        ui.SettingsOpen();
        EXPECT_EQ(ui.Mediation->ActiveInHierarchy(), on) << on;
        ui.SettingsClose();
    }
}

}  // namespace

namespace {

// Offline the reinforcement's ad cannot be had: no ad, no bonus, no start, and the player is
// told why, in the player's language, for a few seconds.
TEST(ReinforcementOffline, SaysThereIsNoConnectionInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* says;
    };
    for (const Case c : {Case{"English", "No connection"}, Case{"French", "Pas de connexion"},
                         Case{"Russian", "Нет соединения"}}) {
        SCOPED_TRACE(c.language);
        GameSceneWorld g;
        engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
        g.device->language = c.language;
        g.device->reachability = platform::NetworkReachability::NotReachable;
        g.Load();
        auto& notice = testing_support::Named<engine::TextElement>("NoConnection");
        EXPECT_FALSE(notice.GetObject().ActiveInHierarchy());
        testing_support::Named<engine::Button>("PlayWithBonus").Click();
        g.t.RunFrames(1);
        EXPECT_TRUE(notice.GetObject().ActiveInHierarchy());
        EXPECT_EQ(notice.text, c.says);
        EXPECT_TRUE(g.Gen().screenStart->GetObject().ActiveSelf());  // still on the start screen
        g.t.RunSeconds(StartScreen::kNoticeSeconds + 0.2);
        EXPECT_FALSE(notice.GetObject().ActiveInHierarchy());
    }
}

}  // namespace
