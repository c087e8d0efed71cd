/*
 * Plays the game from the startup scene onwards, with recording services and a scripted ad service
 * in place of real ones. Tests change the ad script or prefs, call Launch, and then press buttons
 * found by name, as a player would. Rewarded ads go through WaitForAd and WatchAd, which run
 * frames until an ad is loaded or has closed. The log and the recorded events show what happened,
 * in which order and how often, also across scene reloads.
 */
#include "scenes/StartupScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdvertManager.h"
#include "engine/world/Prefs.h"
#include "engine/world/Scenes.h"
#include "levels/ScoreMenu.h"
#include "platform/LocalAdService.h"
#include "platform/RecordingAttributionService.h"
#include "platform/RecordingSocialService.h"
#include "screens/Launcher.h"
#include "screens/StartScreen.h"
#include "screens/StoredKeys.h"
#include "support/FindUi.h"
#include "support/GameSceneWorld.h"
#include "support/Installed.h"

namespace {

using testing_support::Named;

// The whole game headless, as the program starts it: scene 0 first, house ads watched to the
// end by a scripted viewer.
class StartupSceneTest : public ::testing::Test {
  protected:
    // Registered before any test runs, because Launch loads the scene by its index.
    void SetUp() override { scenes::StartupScene::Register(g.t.world); }

    // Ads that load and play quickly.
    static platform::AdScript QuickAds() {
        platform::AdScript script;
        script.loadLatency = 0.2;
        // WatchAd runs a fixed 75 frames, so a longer ad here needs more frames there.
        script.adLength = 1.0;
        return script;
    }

    void Launch() {
        g.t.world.LoadScene(scenes::StartupScene::Index);
        g.t.RunFrames(2);
    }
    // Frames until the loaded ad is ready, in real time (the game may stand still).
    void WaitForAd() {
        // The limit of 120 frames turns an ad that does not load into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 120 && !ads->IsRewardedAdReady(AdvertManager::RewardedAdID); ++i)
            g.t.RunFrames(1);
        // A fatal assertion in a helper leaves the helper alone; the calling test goes on with its
        // next line.
        ASSERT_TRUE(ads->IsRewardedAdReady(AdvertManager::RewardedAdID));
    }
    // Frames until the shown ad has closed.
    void WatchAd() {
        ASSERT_TRUE(ads->View().showing);
        g.t.RunFrames(75);
        ASSERT_FALSE(ads->View().showing);
    }
    void BossBeaten() {
        g.t.RunFrames(2);
        g.DefeatBoss();
        g.t.RunFrames(2);
        ASSERT_TRUE(g.Menu().GetObject().ActiveSelf());
    }
    // The index, counted from the front, of the last line equal to the whole text, or npos if
    // there is none. For lines A, B, A a search for A stops at the first reverse step, and 3 - 0 -
    // 1 gives 2.
    size_t LastLine(const std::string& line) const {
        const auto& lines = g.t.log.Lines();
        auto it = std::find(lines.rbegin(), lines.rend(), line);
        return it == lines.rend() ? std::string::npos : static_cast<size_t>(lines.rend() - it - 1);
    }
    size_t Watched() const {
        const auto names = g.events->Names();
        return static_cast<size_t>(std::count(names.begin(), names.end(), "video_ads_watch"));
    }

    // Members are built in this order and destroyed in reverse, so the services come after the
    // world and go before it.
    testing_support::GameSceneWorld g;
    testing_support::Installed<platform::LocalAdService> ads{QuickAds()};
    testing_support::Installed<platform::RecordingAttributionService> attribution;
    testing_support::Installed<platform::RecordingSocialService> social;
};

TEST_F(StartupSceneTest, APlayerBuysASkinPlaysALevelWithBonusesAndComesBackToTheStartScreen) {
    // Exactly the price of the skin bought below, which leaves 0.
    engine::Prefs::SetInt(StoredKeys::Money, 100);
    Launch();
    ASSERT_TRUE(Varn::IslandsNamespace::LevelManager::Instance);
    EXPECT_EQ(attribution->starts, 1);
    EXPECT_EQ(social->starts, 1);
    EXPECT_TRUE(ads->Initialized());

    Named<engine::Button>("Accept").Click();
    EXPECT_EQ(ads->Consent(), true);
    Named<engine::Button>("Skin1").Click();
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ActiveSkin), 1);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Money), 0);

    g.UseStage(testing_support::GameSceneWorld::QuickStage());
    Named<engine::Button>("Play").Click();
    EXPECT_FALSE(g.Gen().screenStart->GetObject().ActiveSelf());
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        BossBeaten();
        if (stage == 1) {
            WaitForAd();
            Named<engine::Button>("RewardUnits").Click();
            WatchAd();
            EXPECT_TRUE(g.t.log.Contains("GetMoreUnit"));
            EXPECT_EQ(Watched(), 1u);
        }
        if (stage == 5) {
            // Overwrites whatever was earned, so the product below is known. The multiplier is
            // read before the ad plays, as it stands when the button is pressed.
            engine::Prefs::SetInt(StoredKeys::ExtraMoney, 30);
            const int multiplier =
                g.Menu().XRewardMoney.at(static_cast<size_t>(ScoreMenu::MoneyStage()));
            WaitForAd();
            Named<engine::Button>("RewardMoney").Click();
            WatchAd();
            EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ExtraMoney), 30 * multiplier);
            EXPECT_EQ(Watched(), 2u);
        }
        g.PressNext();
    }
    // Read after the last next has banked the money and before the reload, to show that the new
    // scene neither adds to it nor loses any.
    const int banked = engine::Prefs::GetInt(StoredKeys::Money);
    ASSERT_TRUE(g.RunUntilReloaded());
    g.t.RunFrames(1);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Level), 1);
    StartScreen& screen = *g.Gen().screenStart;
    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    EXPECT_EQ(screen.Clevel->text, "1");
    EXPECT_GT(banked, 0);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::Money), banked);
    EXPECT_TRUE(screen.Skins[1].Selekted->ActiveSelf());
    // Consent was given before the reload, so the terms must not come up again.
    EXPECT_FALSE(Named<engine::Image>("TermsOfService").GetObject().ActiveSelf());
}

TEST_F(StartupSceneTest, TheReinforcementOnStartArrivesAfterTheLevelStartedAndTheSdkStartsOnce) {
    Launch();
    WaitForAd();
    g.UseStage(testing_support::GameSceneWorld::QuickStage());
    Named<engine::Button>("PlayWithBonus").Click();
    EXPECT_TRUE(g.Gen().screenStart->GetObject().ActiveSelf())
        << "the level starts when the ad closes";
    WatchAd();
    EXPECT_FALSE(g.Gen().screenStart->GetObject().ActiveSelf());
    // The positions in the log prove the order: the level has to be started before the reward is
    // given.
    const size_t started = LastLine("StartGame");
    const size_t reward = LastLine("Reward");
    ASSERT_NE(started, std::string::npos);
    ASSERT_NE(reward, std::string::npos);
    EXPECT_LT(started, reward);

    // Loads the game scene directly, not the startup scene. The launcher has to outlive this, and
    // the services must not be started again.
    for (int reload = 0; reload < 3; ++reload) {
        engine::Scenes::Load(1);
        ASSERT_TRUE(g.RunUntilReloaded());
    }
    EXPECT_TRUE(Launcher::Instance);
    EXPECT_EQ(attribution->starts, 1);
    EXPECT_EQ(social->starts, 1);
    EXPECT_EQ(g.t.log.Count("Ad service initialised"), 1u);
    EXPECT_EQ(g.t.log.Count("StartSdk: the ad service is started already"), 0u);
    // The front end still works after the reloads, with the new scene's objects.
    WaitForAd();
    g.UseStage(testing_support::GameSceneWorld::QuickStage());
    Named<engine::Button>("PlayWithBonus").Click();
    WatchAd();
    EXPECT_FALSE(g.Gen().screenStart->GetObject().ActiveSelf());
    // One reward for each of the two ads watched. A handler left from an earlier scene and called
    // again would raise the count.
    EXPECT_EQ(g.t.log.Count("Revive reward by: " + AdvertManager::RewardedAdID), 2u);
}

// Pressed twice while the first ad still loads: the later press replaces the earlier one, so
// the level starts once when the ad closes and the help comes once.
TEST_F(StartupSceneTest, TwoReinforcedStartsWhileTheAdLoadsStartTheLevelOnce) {
    Launch();
    // The test needs the ad still loading: Launch has run two frames, less than the scripted 0.2
    // seconds.
    ASSERT_FALSE(ads->IsRewardedAdReady(AdvertManager::RewardedAdID));
    g.UseStage(testing_support::GameSceneWorld::QuickStage());
    Named<engine::Button>("PlayWithBonus").Click();
    Named<engine::Button>("PlayWithBonus").Click();
    EXPECT_TRUE(g.Ui().AdsLoadingPanel->ActiveSelf());
    // Long enough for the load to finish. The waiting request then shows the ad with no further
    // press, which WatchAd checks first.
    g.t.RunSeconds(0.5);
    WatchAd();
    EXPECT_FALSE(g.Gen().screenStart->GetObject().ActiveSelf());
    EXPECT_EQ(g.t.log.Count("StartGame"), 1u);
    EXPECT_FALSE(g.t.log.Contains("StartGame: the level is under way already"));
    EXPECT_EQ(g.t.log.Count("Reward"), 1u);
    EXPECT_EQ(Watched(), 1u);
}

TEST_F(StartupSceneTest, WithoutFillTheWaitEndsAndTheLauncherLoadsAgainLater) {
    // Changed before Launch, so that the first load already fails. The longer latency keeps the
    // loading panel up long enough to be seen.
    ads->Script().fillRate = 0.0;
    ads->Script().loadLatency = 1.0;
    Launch();
    g.UseStage(testing_support::GameSceneWorld::QuickStage());
    Named<engine::Button>("PlayWithBonus").Click();
    engine::SceneObject& panel = *g.Ui().AdsLoadingPanel;
    EXPECT_TRUE(panel.ActiveSelf());
    g.t.RunSeconds(1.1);
    EXPECT_FALSE(panel.ActiveSelf()) << "the failed load ends the wait";
    EXPECT_TRUE(g.Gen().screenStart->GetObject().ActiveSelf()) << "and starts no level";
    // The failed load has set a time for the next try, which the rest of the test waits for.
    ASSERT_TRUE(AdvertManager::RetryAt());

    // Filled again before the retry is due. The wait then covers the retry delay, the 1.0 second
    // load and 0.2 seconds to spare.
    ads->Script().fillRate = 1.0;
    g.t.RunSeconds(AdvertManager::kFirstRetryDelay + 1.2);
    EXPECT_TRUE(ads->IsRewardedAdReady(AdvertManager::RewardedAdID));
    EXPECT_FALSE(ads->View().showing) << "the failed request shows nothing";
    EXPECT_TRUE(g.Gen().screenStart->GetObject().ActiveSelf());
}

}  // namespace
