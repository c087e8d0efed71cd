/*
 * Drives rewarded ads from the request to the close and checks the callbacks, the reported events
 * and the loading of the next ad. Start begins the first load, Ready delivers an ad and Play sends
 * the service's notes in the given order. Request adds callbacks that write into the trace, while
 * a direct ShowRewardAd adds none; a later direct request therefore shows whether callbacks of an
 * earlier one were left behind. Tests that need a wait or a failed load ask before calling Ready.
 */
#include "ads/AdvertManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AdHarness.h"
#include "support/CaseName.h"
#include "support/EventParam.h"
#include "support/TestWorld.h"

namespace {

using testing_support::AdHarness;
using testing_support::Param;

class AdvertManagerTest : public ::testing::Test {
  protected:
    // A request whose callbacks write into the trace.
    void Request(const std::string& placement) {
        // Close callbacks add up, while the reward callback is replaced. Two requests in a row
        // therefore leave two closes and one reward.
        AdvertManager::OnClose.Add([this] { trace.push_back("close"); });
        AdvertManager::OnReward = [this](const platform::AdReward&) { trace.push_back("reward"); };
        AdvertManager::ShowRewardAd(placement);
    }

    testing_support::TestWorld t;
    AdHarness h{t};
    std::vector<std::string> trace;
};

// The notes are what the service sends; result is the outcome expected in the events, and trace
// the callbacks expected to run, in order.
struct OutcomeCase {
    const char* name;
    std::vector<std::string> notes;
    const char* result;
    std::vector<std::string> trace;
};

class AdOutcomeTest : public AdvertManagerTest,
                      public ::testing::WithParamInterface<OutcomeCase> {};

// The reward note arrives before the hidden one, yet the trace has the close first: the reward is
// held back until the ad has closed.
TEST_P(AdOutcomeTest, ReportsTheOutcomeAndRunsTheCloseBeforeAnyReward) {
    h.Start();
    h.Ready();
    // Revenue is reported when the service knows the ad's details, so they are set before the ad
    // is shown.
    h.ads->info = platform::AdInfo{AdHarness::kUnit, "house", 0.5};
    Request("placement_a");
    ASSERT_EQ(h.ads->shows.size(), 1u);
    ASSERT_EQ(h.EventNames(), std::vector<std::string>{"video_ads_started"});
    EXPECT_EQ(Param<bool>(h.LastEvent(), "connection"), true);

    h.Play(GetParam().notes);
    EXPECT_EQ(trace, GetParam().trace);
    EXPECT_EQ(h.EventNames(), (std::vector<std::string>{"video_ads_started", "video_ads_watch"}));
    const platform::EventParams& watch = h.LastEvent();
    EXPECT_EQ(Param<std::string>(watch, "result"), GetParam().result);
    EXPECT_EQ(Param<std::string>(watch, "placement"), "placement_a");
    // The watch event carries the connection as the text "True", whereas the started event above
    // carries a bool.
    EXPECT_EQ(Param<std::string>(watch, "connection"), "True");
    ASSERT_EQ(h.custom->Names(), std::vector<std::string>{"ads_revenu"});
    EXPECT_EQ(Param<double>(h.custom->events[0].params, "revenu"), 0.5);
    EXPECT_EQ(Param<std::string>(h.custom->events[0].params, "result"), GetParam().result);
    // One load came from the start and the second follows the closed ad.
    EXPECT_EQ(h.ads->loads.size(), 2u) << "the next ad is loaded";

    // Both callbacks are used up.
    h.Ready();
    AdvertManager::ShowRewardAd("placement_b");
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_EQ(trace, GetParam().trace);
}

// A click decides the reported result even when a reward came too. Whether the player is paid
// depends on the reward note alone, as the last two cases show.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Watched", {"displayed", "reward", "hidden"}, "watched", {"close", "reward"}},
        OutcomeCase{"Canceled", {"displayed", "hidden"}, "canceled", {"close"}},
        OutcomeCase{"ClickedThenRewarded",
                    {"displayed", "clicked", "reward", "hidden"},
                    "clicked",
                    {"close", "reward"}},
        OutcomeCase{
            "ClickedWithoutReward", {"displayed", "clicked", "hidden"}, "clicked", {"close"}}),
    testing_support::CaseName{});

// With no ad ready, a request opens the waiting panel. A second request during the wait takes over
// the placement, and the ad that arrives is shown once, for that placement.
TEST_F(AdvertManagerTest, WithoutAnAdTheWaitShowsTheLastRequestWhenTheAdArrives) {
    h.Start();
    Request("first");
    EXPECT_TRUE(h.panel->ActiveSelf());
    EXPECT_TRUE(h.ads->shows.empty());
    EXPECT_EQ(h.ads->loads.size(), 1u) << "the wait relies on the load already under way";
    Request("second");

    h.Ready();
    ASSERT_EQ(h.ads->shows.size(), 1u);
    EXPECT_EQ(h.EventNames(),
              (std::vector<std::string>{"video_ads_available", "video_ads_started"}));
    // The result is "waited" here because the ad arrived after the request.
    EXPECT_EQ(Param<std::string>(h.events->events[0].event.params, "result"), "waited");
    EXPECT_EQ(Param<std::string>(h.events->events[0].event.params, "placement"), "second");
    EXPECT_EQ(Param<std::string>(h.events->events[1].event.params, "placement"), "second");

    h.Play({"displayed", "reward", "hidden"});
    EXPECT_FALSE(h.panel->ActiveSelf());
    // Both requests added a close callback; the reward is the last request's.
    EXPECT_EQ(trace, (std::vector<std::string>{"close", "close", "reward"}));
}

// Giving up the wait runs the close callback but no reward. The ad that arrives afterwards must
// not be shown, since nobody is asking for it any more.
TEST_F(AdvertManagerTest, AnAbandonedWaitRunsTheCloseOnceAndALaterAdShowsNothing) {
    h.Start();
    Request("first");
    AdvertManager::CloseWaitingAd();
    EXPECT_FALSE(h.panel->ActiveSelf());
    EXPECT_EQ(trace, std::vector<std::string>{"close"});
    h.Ready();
    EXPECT_TRUE(h.ads->shows.empty());
    EXPECT_TRUE(h.EventNames().empty());
    EXPECT_EQ(trace, std::vector<std::string>{"close"});
}

TEST_F(AdvertManagerTest, ASceneLoadEndsTheWaitAndTheNextRequestStartsClean) {
    // Filled in when scene 1 is loaded, because the lambda captures the pointer by reference. It
    // must not be read before that.
    engine::SceneObject* freshPanel = nullptr;
    t.world.RegisterScene(1, [&freshPanel](engine::World& w) {
        engine::SceneObject& ui = w.CreateObject("InGameUI");
        freshPanel = &w.CreateObject("AdsLoadingPanel");
        freshPanel->SetActive(false);
        ui.AddBehaviour<InGameUI>().AdsLoadingPanel = freshPanel;
    });
    h.Start();
    Request("first");
    ASSERT_TRUE(h.panel->ActiveSelf());
    t.world.LoadScene(1);
    t.RunFrames(1);
    EXPECT_TRUE(t.log.Contains("the wait ends"));

    h.Ready();
    EXPECT_TRUE(h.ads->shows.empty()) << "not shown over the new scene";
    EXPECT_FALSE(freshPanel->ActiveSelf());
    EXPECT_TRUE(trace.empty()) << "neither closed nor paid";
    EXPECT_TRUE(h.EventNames().empty());

    Request("second");
    // Shown at once without another Ready: the ad that arrived after the scene change was kept for
    // the next request.
    ASSERT_EQ(h.ads->shows.size(), 1u);
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_EQ(trace, (std::vector<std::string>{"close", "reward"}));
    EXPECT_EQ(Param<std::string>(h.LastEvent(), "placement"), "second");
}

// A failed load closes the panel and drops the request's callbacks without running them. The
// manager then plans the next load itself, and the loop below follows that plan through six
// failures in a row.
TEST_F(AdvertManagerTest, AFailedLoadEndsTheWaitForgetsTheRequestAndLoadsAgainLater) {
    h.Start();
    Request("first");
    h.ads->SendLoadFailed(AdHarness::kUnit, 204);
    t.RunFrames(1);
    EXPECT_FALSE(h.panel->ActiveSelf());
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(h.EventNames().empty());
    EXPECT_TRUE(t.log.Contains(std::string{AdHarness::kUnit} + " with: 204"));

    // The next load waits a few seconds, longer after each failure in a row, at most a minute.
    std::vector<double> delays;
    for (int failure = 0; failure < 6; ++failure) {
        const size_t loads = h.ads->loads.size();
        // An ASSERT, because the next line reads the planned time and would be invalid without
        // one.
        ASSERT_TRUE(AdvertManager::RetryAt());
        const double delay = *AdvertManager::RetryAt() - t.world.RealSeconds();
        // Rounded, since the frame run after the failure has already used up a little of the
        // delay.
        delays.push_back(std::round(delay));
        // Stops half a second before the planned time, where RetryIfDue must do nothing. The 0.6 s
        // below go past that time by 0.1 s, and the load must start.
        t.RunSeconds(delay - 0.5);
        AdvertManager::RetryIfDue();
        EXPECT_EQ(h.ads->loads.size(), loads);
        t.RunSeconds(0.6);
        AdvertManager::RetryIfDue();
        ASSERT_EQ(h.ads->loads.size(), loads + 1);
        h.ads->SendLoadFailed(AdHarness::kUnit, 204);
        t.RunFrames(1);
    }
    // The delay doubles from 5 s up to 40 s; the next doubling would give 80 and is held at 60.
    EXPECT_EQ(delays, (std::vector<double>{5, 10, 20, 40, 60, 60}));

    // An ad that finally loads shows nothing of the failed request.
    h.Ready();
    EXPECT_TRUE(h.ads->shows.empty());
    // A successful load clears the planned retry.
    EXPECT_FALSE(AdvertManager::RetryAt());
    AdvertManager::ShowRewardAd("later");
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_TRUE(trace.empty());
}

TEST_F(AdvertManagerTest, AFailureBeforeTheGameSceneExistsTouchesNothing) {
    // Removes the game screen before the service starts, so the failed load finds no waiting panel
    // to close. The outcome must still be recorded and a retry planned.
    engine::Destroy(InGameUI::Instance->GetObject());
    t.RunFrames(1);
    h.Start();
    h.ads->SendLoadFailed(AdHarness::kUnit, 204);
    t.RunFrames(1);
    EXPECT_EQ(AdvertManager::CurrentAdStatus, AdOutcome::Failed);
    EXPECT_TRUE(AdvertManager::RetryAt());
}

TEST_F(AdvertManagerTest, AFailedDisplayForgetsTheRequestWithoutRunningIt) {
    h.Start();
    h.Ready();
    Request("first");
    h.ads->SendDisplayFailed(AdHarness::kUnit, -23);
    t.RunFrames(1);
    EXPECT_EQ(AdvertManager::CurrentAdStatus, AdOutcome::Failed);
    // The started event was sent before the display failed; no watch event may follow it.
    EXPECT_EQ(h.EventNames(), std::vector<std::string>{"video_ads_started"});
    h.Ready();
    // Asked without callbacks, so an entry in the trace could come only from the first request.
    AdvertManager::ShowRewardAd("second");
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_TRUE(trace.empty());
}

// The first ad's reward note comes after its close and has to be dropped. The second ad gets no
// reward note, so a "reward" in the trace would be the late one paid to the wrong request.
TEST_F(AdvertManagerTest, ALateRewardOfAnEarlierAdIsNotPaidForTheNextOne) {
    h.Start();
    h.Ready();
    AdvertManager::ShowRewardAd("first");
    h.Play({"displayed", "hidden", "reward"});  // the reward came after the close
    h.Ready();
    Request("second");
    h.Play({"displayed", "clicked", "hidden"});
    EXPECT_EQ(trace, std::vector<std::string>{"close"});
}

TEST_F(AdvertManagerTest, RevenueIsReportedWhenKnownAndAFailedLookupIsReportedAsAnError) {
    h.Start();
    h.Ready();
    AdvertManager::ShowRewardAd("first");
    h.Play({"displayed", "hidden"});
    EXPECT_TRUE(h.custom->events.empty()) << "no ad information: nothing reported";
    EXPECT_TRUE(t.log.Contains("Internal data: empty"));

    // The lookup now throws. The report then holds the error as its single parameter, and the
    // callbacks still run as usual.
    h.ads->infoThrows = true;
    h.Ready();
    Request("second");
    h.Play({"displayed", "reward", "hidden"});
    ASSERT_EQ(h.custom->Names(), std::vector<std::string>{"ads_revenu"});
    EXPECT_EQ(h.custom->events[0].params.Size(), 1u);
    EXPECT_EQ(Param<std::string>(h.custom->events[0].params, "error"),
              "ad information unavailable");
    EXPECT_EQ(trace, (std::vector<std::string>{"close", "reward"})) << "the close goes on";
}

// The second start must change nothing: one key, one initialization and one load remain.
TEST_F(AdvertManagerTest, StartsTheServiceWithTheSettingsOnce) {
    h.Start();
    AdvertManager::StartSdk();
    EXPECT_EQ(h.ads->sdkKeys, std::vector<std::string>{std::string(86, 'k')});
    EXPECT_EQ(h.ads->initializations, 1);
    EXPECT_EQ(h.ads->loads, std::vector<std::string>{AdHarness::kUnit});
    h.Ready();
    AdvertManager::ShowRewardAd("first");
    h.Play({"displayed", "reward", "hidden"});
    // Handlers subscribed twice would log this one reward twice.
    EXPECT_EQ(t.log.Count("Revive reward by: "), 1u) << "handlers are subscribed once";
}

}  // namespace
