/*
 * Drives platform::LocalAdService through load, show, click and close, and compares the
 * notifications it sends with the expected sequence. Calls on the service only queue
 * notifications; they arrive while the TestWorld runs frames, so each test acts, runs time and
 * then reads what the Listener heard. An AdScript decides latency, fill, length and how the
 * scripted viewer behaves. The last tests cover queued deliveries whose engine or service has gone
 * before they could run.
 */
#include "platform/LocalAdService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/Device.h"
#include "support/CaseName.h"
#include "support/Installed.h"
#include "support/TestWorld.h"

namespace {

using platform::AdViewer;
using platform::LocalAdService;

// Writes every notification of the service as one short line.
struct Listener {
    std::vector<std::string> heard;
    // The handlers hold a pointer to this listener and are not removed here, so it must stay where
    // it is, and nothing may be delivered once it is gone.
    explicit Listener(LocalAdService& ads) {
        auto& n = ads.Notifications();
        n.OnSdkInitialized.Add(
            [this](const platform::AdSdkConfiguration&) { heard.push_back("init"); });
        n.OnRewardedAdLoaded.Add([this](const std::string&) { heard.push_back("loaded"); });
        n.OnRewardedAdLoadFailed.Add([this](const std::string&, int e) {
            heard.push_back("loadfailed " + std::to_string(e));
        });
        n.OnRewardedAdDisplayFailed.Add([this](const std::string&, int e) {
            heard.push_back("displayfailed " + std::to_string(e));
        });
        n.OnRewardedAdDisplayed.Add([this](const std::string&) { heard.push_back("displayed"); });
        n.OnRewardedAdClicked.Add([this](const std::string&) { heard.push_back("clicked"); });
        n.OnRewardedAdHidden.Add([this](const std::string&) { heard.push_back("hidden"); });
        n.OnRewardedAdReceivedReward.Add(
            [this](const std::string&, const platform::AdReward&) { heard.push_back("reward"); });
    }
};

class LocalAdServiceTest : public ::testing::Test {
  protected:
    // Declared before the world, so the recording device is in place before the world is built and
    // is still there while the world is torn down.
    testing_support::Installed<platform::RecordingDevice> device;

    // An initialised service with one ad loaded and the notifications so far forgotten.
    void LoadOne(LocalAdService& ads, Listener& l) {
        ads.SetSdkKey("key");
        ads.Initialize();
        ads.LoadRewardedAd("unit");
        // The wait is taken from the service's own script, so it outlasts the load whatever
        // latency a test has chosen.
        t.RunSeconds(ads.Script().loadLatency + 0.1);
        // A failed ASSERT leaves only this helper, not the calling test; the test then goes on
        // with no ad loaded and the old notifications still in the list.
        ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
        l.heard.clear();
    }

    testing_support::TestWorld t;
};

struct ViewerCase {
    const char* name;
    AdViewer viewer;
    bool failToDisplay;
    std::vector<std::string> heard;
};

// Joins the fixture with the parameter interface, because a class already derived from
// ::testing::Test cannot also derive from TestWithParam.
class ScriptedViewerTest : public LocalAdServiceTest,
                           public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ScriptedViewerTest, SendsTheNotificationsOfWhatTheViewerDoesInOrder) {
    platform::AdScript script;
    script.viewer = GetParam().viewer;
    script.failToDisplay = GetParam().failToDisplay;
    LocalAdService ads{script};
    Listener l{ads};
    LoadOne(ads, l);
    // The result screen of a won stage stops game time; ads run on real time.
    t.world.SetTimeScale(0.0f);
    ads.ShowRewardedAd("unit");
    EXPECT_TRUE(l.heard.empty()) << "nothing is delivered inside show";
    // Showing uses the ad up at once, before any notification of it has been delivered.
    EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
    // Half a second more than the ad's length, so the reward and the closing fall inside the run
    // even though the time scale is 0.
    t.RunSeconds(ads.Script().adLength + 0.5);
    EXPECT_EQ(l.heard, GetParam().heard);
    EXPECT_FALSE(ads.View().showing);
}

// A reward comes before the ad is hidden, closing early skips it, and a click does not cost it. A
// failed display is the only notification of its show: neither displayed nor hidden goes with it.
INSTANTIATE_TEST_SUITE_P(
    Viewers, ScriptedViewerTest,
    ::testing::Values(
        ViewerCase{"Watch", AdViewer::Watch, false, {"displayed", "reward", "hidden"}},
        ViewerCase{"CloseEarly", AdViewer::CloseEarly, false, {"displayed", "hidden"}},
        ViewerCase{"Click", AdViewer::Click, false, {"displayed", "clicked", "reward", "hidden"}},
        ViewerCase{"FailToDisplay",
                   AdViewer::Watch,
                   true,
                   {"displayfailed " + std::to_string(LocalAdService::kDisplayFailed)}}),
    testing_support::CaseName{});

TEST_F(LocalAdServiceTest, LoadsAfterItsLatencyAndFailsWithoutFill) {
    platform::AdScript script;
    script.loadLatency = 1.0;
    LocalAdService ads{script};
    Listener l{ads};
    // Asked for before Initialize, so the load is answered with an error code instead of waiting
    // out the latency of one second.
    ads.LoadRewardedAd("unit");
    t.RunFrames(2);
    EXPECT_EQ(l.heard, std::vector<std::string>{"loadfailed " +
                                                std::to_string(LocalAdService::kNotInitialized)});
    l.heard.clear();

    ads.SetSdkKey("key");
    ads.Initialize();
    ads.LoadRewardedAd("unit");
    // 0.9 s is short of the latency of 1.0 s, so only the initialisation has been heard; the 0.2 s
    // below bring the total to 1.1 s, and the ad is there.
    t.RunSeconds(0.9);
    EXPECT_EQ(l.heard, std::vector<std::string>{"init"});
    EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
    t.RunSeconds(0.2);
    EXPECT_EQ(l.heard.back(), "loaded");

    // Script() gives access to the running service's script, so the new fill rate applies to the
    // next load. The ad already loaded is shown and played out first, which leaves none ready when
    // the load without fill is made.
    ads.Script().fillRate = 0.0;
    ads.ShowRewardedAd("unit");
    t.RunSeconds(6.0);
    l.heard.clear();
    ads.LoadRewardedAd("unit");
    t.RunSeconds(1.1);
    EXPECT_EQ(l.heard,
              std::vector<std::string>{"loadfailed " + std::to_string(LocalAdService::kNoFill)});
    // The failed load left nothing to show, so the show itself is answered with kNotReady after a
    // frame.
    ads.ShowRewardedAd("unit");
    t.RunFrames(1);
    EXPECT_EQ(l.heard.back(), "displayfailed " + std::to_string(LocalAdService::kNotReady));
}

TEST_F(LocalAdServiceTest, TheWindowsPlayerClosesClicksAndEarnsTheRewardAtTheEndOfTheCountdown) {
    platform::BuildSettings settings;
    settings.storeAddress = "https://store.test/islands";
    // The house ad takes its address from these settings: the view must carry the store address,
    // and the click must open it on the device. Unset at the end keeps them from reaching other
    // tests.
    platform::BuildSettings::Set(settings);
    platform::AdScript script;
    script.viewer = AdViewer::Window;
    script.adLength = 3.0;
    script.revenue = 0.25;
    LocalAdService ads{script};
    Listener l{ads};
    LoadOne(ads, l);

    ads.ShowRewardedAd("unit");
    t.RunSeconds(1.0);
    platform::HouseAdView view = ads.View();
    EXPECT_TRUE(view.showing);
    EXPECT_FALSE(view.rewardEarned);
    // One second of the three has passed, which leaves 2.0; the tolerance allows for time
    // advancing in whole frames.
    EXPECT_NEAR(view.secondsLeft, 2.0, 0.05);
    EXPECT_EQ(view.ad.address, "https://store.test/islands");
    ads.ClickAd();
    // Brings the total to 3.5 s, past the end of the 3 s countdown. With AdViewer::Window the
    // reward is then earned, but the ad stays open until CloseAd is called.
    t.RunSeconds(2.5);
    EXPECT_TRUE(ads.View().rewardEarned);
    EXPECT_TRUE(ads.View().showing) << "the player closes the ad";
    ads.CloseAd();
    t.RunFrames(1);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"displayed", "clicked", "reward", "hidden"}));
    EXPECT_EQ(device->openedUrls, std::vector<std::string>{"https://store.test/islands"});
    ASSERT_TRUE(ads.GetAdInfo("unit"));
    EXPECT_DOUBLE_EQ(ads.GetAdInfo("unit")->revenue, 0.25);

    // Closed before the countdown ends: no reward.
    l.heard.clear();
    ads.LoadRewardedAd("unit");
    t.RunSeconds(0.6);
    ads.ShowRewardedAd("unit");
    // Only 1 s of the 3 s countdown has run when the ad is closed, so hidden follows displayed
    // with no reward between them.
    t.RunSeconds(1.0);
    ads.CloseAd();
    t.RunFrames(1);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
    platform::BuildSettings::Unset();
}

TEST_F(LocalAdServiceTest, ALoadPendingWhenItsEngineWentAwayIsFinishedByTheNextEngine) {
    LocalAdService ads;
    Listener l{ads};
    {
        testing_support::TestWorld first;
        ads.SetSdkKey("key");
        ads.Initialize();
        ads.LoadRewardedAd("unit");
    }  // the queued delivery dies with its engine
    testing_support::TestWorld second;
    // The service must not take the lost load for one still on its way, or this request would
    // never finish. It also remembers that it is initialised, since the load is not refused. Only
    // one "loaded" is heard: the "init" queued in the first engine was lost with it.
    ads.LoadRewardedAd("unit");
    second.RunSeconds(1.0);
    EXPECT_TRUE(ads.IsRewardedAdReady("unit"));
    EXPECT_EQ(l.heard, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdServiceTest, ANotificationQueuedByAServiceThatIsGoneIsDropped) {
    // Lives outside the inner block because the handler refers to it. The world outlives the
    // service here, so the queued deliveries do come up in the run below and have to notice that
    // their service has gone.
    std::vector<std::string> heard;
    {
        LocalAdService ads;
        ads.Notifications().OnSdkInitialized.Add(
            [&heard](const platform::AdSdkConfiguration&) { heard.push_back("init"); });
        ads.SetSdkKey("key");
        ads.Initialize();
        ads.LoadRewardedAd("unit");
    }
    t.RunSeconds(1.0);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
