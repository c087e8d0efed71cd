#include <gtest/gtest.h>

#include <climits>

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "screens/Sounder.h"
#include "screens/Wallet.h"
#include "support/GameSceneWorld.h"

using testing_support::GameSceneWorld;

namespace {

struct InGameUITest : ::testing::Test {
    GameSceneWorld g;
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
    for (const Case c :
         {Case{0, true, 1.0f, true}, Case{1, false, 0.0f, false}, Case{2, true, 1.0f, true}}) {
        SCOPED_TRACE(c.stored);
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
    engine::Prefs::SetInt("Sound", 1);
    g.Load();
    engine::Time::SetTimeScale(0.0f);  // pressed while a won stage's result stands
    Ui().SettingsOpen();
    EXPECT_TRUE(Ui().SettingsMenu->ActiveSelf());
    Ui().Reset();
    EXPECT_FALSE(engine::Prefs::HasKey("Level"));
    EXPECT_TRUE(g.t.log.Contains("Reset"));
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

TEST(SounderTest, AOnceSounderStartsNoClipWhileOneStillPlays) {
    testing_support::TestWorld t;
    engine::SceneObject& o = t.Create("Sounder");
    o.AddBehaviour<engine::AudioSource>();
    auto& sounder = o.AddBehaviour<Sounder>();
    const engine::SoundClip a{"a", 1.0f}, b{"b", 1.0f};
    sounder.shot = {&a, &b};
    sounder.once = true;
    t.RunFrames(1);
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
