/*
 * Runs one rewarded ad request at a time, from asking to paying, on static state that the ad
 * service's notifications move along. ShowRewardAd shows a ready ad, or puts up the waiting panel
 * and leaves a chain in OnLoad that LoadedEvent runs when an ad arrives. The reward notification
 * only marks the reward as due; closing the ad runs OnClose and then OnReward. A failure drops the
 * request and sets a time for a new load, which RetryIfDue starts, so that method has to be called
 * regularly. StartSdk comes first, as it subscribes the handlers and sets the ad id.
 */
#include "ads/AdvertManager.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <exception>

#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/world/Scenes.h"
#include "engine/world/World.h"
#include "platform/Analytics.h"
#include "platform/BuildSettings.h"
#include "platform/Device.h"
#include "screens/InGameUI.h"

std::string AdvertManager::RewardedAdID;
std::optional<std::string> AdvertManager::CurrentAdType;
std::string AdvertManager::CurrentAdPlacement;
AdOutcome AdvertManager::CurrentAdStatus = AdOutcome::None;
engine::Callback<const platform::AdReward&> AdvertManager::OnReward;
// Holds a chain only while a request waits for an ad to load, so EndWaitForSceneLoad takes a
// non-empty list as the sign of a wait.
engine::EventList<> AdvertManager::OnLoad;
engine::EventList<> AdvertManager::OnClose;
// Decides whether closing the ad pays. It is kept apart from CurrentAdStatus because a clicked ad
// keeps the status Clicked even when its reward was earned.
bool AdvertManager::isNeedRewardUser = false;
std::string AdvertManager::lastIds;
bool AdvertManager::started_ = false;

const char* AdOutcomeText(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::None:
            return "";
        // A displayed ad still open reads as watched, as the service first reports it.
        case AdOutcome::Displayed:
        case AdOutcome::Watched:
            return "watched";
        case AdOutcome::Rewarded:
            return "rewarded";
        case AdOutcome::Canceled:
            return "canceled";
        case AdOutcome::Clicked:
            return "clicked";
        case AdOutcome::Failed:
            return "fail";
    }
    return "";
}
// The delay the next failure will use, already doubled by the failures before it; a successful
// load puts it back to the first value.
double AdvertManager::retryDelay_ = AdvertManager::kFirstRetryDelay;
std::optional<double> AdvertManager::retryAt_;

// Tests start every case with a fresh front end; the game never resets it.
const bool AdvertManager::registered_ = [] {
    engine::ClassState::Register("AdvertManager", [] {
        RewardedAdID.clear();
        CurrentAdType.reset();
        CurrentAdPlacement.clear();
        CurrentAdStatus = AdOutcome::None;
        ForgetRequest();
        isNeedRewardUser = false;
        lastIds.clear();
        started_ = false;
        retryDelay_ = kFirstRetryDelay;
        retryAt_.reset();
    });
    // The panel, the screens and the bonus a wait was for go with their scene.
    engine::Scenes::Loading().Add(EndWaitForSceneLoad);
    return true;
}();

namespace {

bool Connected() {
    return platform::Services::GetDevice().Connected();
}
// The watch and revenue events send the connection as this text, while the available and started
// events send a bool. Changing either form changes what the reports hold.
const char* ConnectedText() {
    return Connected() ? "True" : "False";
}
// Without a world the clock reads 0, so a retry set then falls due once a world's clock reaches
// the delay.
double RealNow() {
    return engine::World::HasCurrent() ? engine::World::Current().RealSeconds() : 0.0;
}

}  // namespace

void AdvertManager::StartSdk() {
    if (started_) {
        // A second start would subscribe every handler twice.
        engine::Log::Error("StartSdk: the ad service is started already");
        return;
    }
    started_ = true;
    platform::AdNotifications& n = platform::AdService::Get().Notifications();
    // The handlers are added before Initialize is called, so a notification sent during that call
    // still finds them.
    n.OnSdkInitialized.Add([](const platform::AdSdkConfiguration&) {
        engine::Log::Write("Ad service initialised");
        InitRewardAd();
    });
    n.OnRewardedAdLoaded.Add(LoadedEvent);
    n.OnRewardedAdLoadFailed.Add(LoadFailedEvent);
    n.OnRewardedAdDisplayFailed.Add(FailedToDisplayEvent);
    n.OnRewardedAdDisplayed.Add(DisplayedEvent);
    n.OnRewardedAdClicked.Add(ClickedEvent);
    n.OnRewardedAdHidden.Add(HiddenEvent);
    n.OnRewardedAdReceivedReward.Add([](const std::string& adId, const platform::AdReward&) {
        engine::Log::Write("Revive reward by: " + adId);
    });
    n.OnRewardedAdReceivedReward.Add([](const std::string&, const platform::AdReward&) {
        // A click outranks the reward in the reports. The next handler marks the reward as due
        // whatever the status, so a clicked ad still pays.
        if (CurrentAdStatus != AdOutcome::Clicked) CurrentAdStatus = AdOutcome::Rewarded;
    });
    n.OnRewardedAdReceivedReward.Add(
        [](const std::string&, const platform::AdReward&) { isNeedRewardUser = true; });

    const platform::BuildSettings& settings = platform::BuildSettings::Get();
    // Has to be set before Initialize: the handler for the end of initialisation loads an ad by
    // this id.
    RewardedAdID = settings.rewardedAdUnitId;
    platform::AdService::Get().SetSdkKey(settings.sdkKey);
    platform::AdService::Get().Initialize();
}

void AdvertManager::InitRewardAd() {
    platform::AdService::Get().LoadRewardedAd(RewardedAdID);
}

void AdvertManager::ShowRewardAd(const std::string& placement) {
    CurrentAdType = "rewarded";
    CurrentAdPlacement = placement;
    // A reward reported for an earlier ad belongs to that ad.
    isNeedRewardUser = false;
    if (platform::AdService::Get().IsRewardedAdReady(RewardedAdID)) {
        platform::AdService::Get().ShowRewardedAd(RewardedAdID);
        platform::Analytics::Events().ReportEvent("video_ads_started",
                                                  platform::EventParams{}
                                                      .Add("ad_type", "rewarded")
                                                      .Add("placement", CurrentAdPlacement)
                                                      .Add("result", "start")
                                                      .Add("connection", Connected()));
        return;
    }
    // No load is started here. The wait ends with a load begun elsewhere: at initialisation, after
    // an earlier ad closed, or by RetryIfDue.
    ShowWaitingPanel(true);
    // A second request made during a wait replaces the first one's chain, so one loaded ad is not
    // shown twice.
    OnLoad.Clear();
    OnLoad.Add([placement] {
        LoadWaitedAd();
        // Goes through the readiness check again: if the ad is not ready after all, this sets up a
        // new wait.
        ShowRewardAd(placement);
    });
}

std::string AdvertManager::AdStatus(const std::string& adId) {
    return platform::AdService::Get().IsRewardedAdReady(adId) ? "success" : "not_available";
}

void AdvertManager::LoadWaitedAd() {
    platform::Analytics::Events().ReportEvent("video_ads_available",
                                              platform::EventParams{}
                                                  .Add("ad_type", CurrentAdType.value_or(""))
                                                  .Add("placement", CurrentAdPlacement)
                                                  .Add("result", "waited")
                                                  .Add("connection", Connected()));
}

// Ends a request whose ad was closed or failed. After a failure it only hides the panel; Failed
// then drops the callbacks without running them and schedules the next load.
void AdvertManager::CallToCloseAd() {
    ShowWaitingPanel(false);
    if (CurrentAdStatus == AdOutcome::Failed) return;
    engine::Log::Write(std::string{"Ad status: "} + AdOutcomeText(CurrentAdStatus));
    // Rewarded and Watched are reported alike, as "watched". The status stays Watched afterwards,
    // which HiddenEvent relies on when a second close comes.
    if (CurrentAdStatus == AdOutcome::Rewarded) CurrentAdStatus = AdOutcome::Watched;
    platform::Analytics::Events().ReportEvent("video_ads_watch",
                                              platform::EventParams{}
                                                  .Add("ad_type", CurrentAdType.value_or(""))
                                                  .Add("placement", CurrentAdPlacement)
                                                  .Add("result", AdOutcomeText(CurrentAdStatus))
                                                  .Add("connection", ConnectedText()));
    SendTestableData();
    // Taken out first: a close callback may ask for the next ad.
    engine::EventList<> close = std::move(OnClose);
    OnClose.Clear();
    engine::Callback<const platform::AdReward&> reward = std::move(OnReward);
    OnReward.Reset();
    // Copied and cleared before the callbacks run, so a request made by a close callback neither
    // loses this ad's reward nor inherits it.
    const bool rewardUser = isNeedRewardUser;
    isNeedRewardUser = false;
    close.Invoke();
    if (rewardUser && reward) reward(platform::AdReward{});
    // Loads the next ad in advance. If a callback above asked for an ad and had to wait, this load
    // is the one that can end its wait.
    if (CurrentAdType == "rewarded") InitRewardAd();
}

// Gives up a wait without paying. The close callbacks are taken out before ForgetRequest would
// clear them, and run after it, so a new request made by one of them is kept.
void AdvertManager::CloseWaitingAd() {
    ShowWaitingPanel(false);
    engine::EventList<> close = std::move(OnClose);
    ForgetRequest();
    close.Invoke();
}

// Unlike CloseWaitingAd, this drops the close callbacks without running them, as they may belong
// to the scene that is going. A request whose ad is already showing has an empty OnLoad and is
// left alone.
void AdvertManager::EndWaitForSceneLoad() {
    if (OnLoad.Empty()) return;
    engine::Log::Write("Rewarded ad: the wait ends with its scene");
    ShowWaitingPanel(false);
    ForgetRequest();
}

void AdvertManager::SendTestableData() {
    try {
        // Looks up the ad displayed last, whose id DisplayedEvent stored.
        const std::optional<platform::AdInfo> info = platform::AdService::Get().GetAdInfo(lastIds);
        if (!info) {
            engine::Log::Write("Internal data: empty");
            return;
        }
        engine::Log::Write(fmt::format("Internal data:{}", info->revenue));
        platform::Analytics::Custom().CustomEvent("ads_revenu",
                                                  platform::EventParams{}
                                                      .Add("revenu", info->revenue)
                                                      .Add("ad_type", CurrentAdType.value_or(""))
                                                      .Add("placement", CurrentAdPlacement)
                                                      .Add("result", AdOutcomeText(CurrentAdStatus))
                                                      .Add("connection", ConnectedText()));
    } catch (const std::exception& e) {
        // An exception is reported and goes no further, because CallToCloseAd still has the close
        // and reward callbacks to run after this.
        platform::Analytics::Custom().CustomEvent("ads_revenu",
                                                  platform::EventParams{}.Add("error", e.what()));
    }
}

void AdvertManager::LoadedEvent(const std::string& adId) {
    engine::Log::Write("Load:" + adId);
    // A successful load ends the run of failures: the delay starts over and a pending retry is
    // cancelled.
    retryDelay_ = kFirstRetryDelay;
    retryAt_.reset();
    // Taken out before it runs: showing may start a new wait with a chain of its own.
    engine::EventList<> chain = std::move(OnLoad);
    OnLoad.Clear();
    chain.Invoke();
}

void AdvertManager::LoadFailedEvent(const std::string& adId, int error) {
    Failed(adId, error);
}

void AdvertManager::FailedToDisplayEvent(const std::string& adId, int error) {
    // The ad that failed is used up: another one is loaded, as after a failed load.
    Failed(adId, error);
}

// Shared by failed loads and failed displays. The status must be Failed before CallToCloseAd,
// which otherwise would report a watched ad and run the callbacks.
void AdvertManager::Failed(const std::string& adId, int error) {
    engine::Log::Write(fmt::format("{0} with: {1}", adId, error));
    CurrentAdStatus = AdOutcome::Failed;
    isNeedRewardUser = false;
    CallToCloseAd();
    // The failed request is over: a later ad must not run its callbacks.
    ForgetRequest();
    ScheduleRetry();
}

void AdvertManager::DisplayedEvent(const std::string& adId) {
    engine::Log::Write("Show:" + adId);
    CurrentAdStatus = AdOutcome::Displayed;
    lastIds = adId;
}

void AdvertManager::ClickedEvent(const std::string&) {
    CurrentAdStatus = AdOutcome::Clicked;
}

// A status of Rewarded or Clicked passes unchanged. A clicked ad closed before its reward is
// therefore reported as "clicked", and does not pay because isNeedRewardUser was never set.
void AdvertManager::HiddenEvent(const std::string&) {
    // Closed before its reward. (A second close of a watched ad reads the same way, as it
    // always has.)
    if (CurrentAdStatus == AdOutcome::Displayed || CurrentAdStatus == AdOutcome::Watched) {
        CurrentAdStatus = AdOutcome::Canceled;
        isNeedRewardUser = false;
    }
    CallToCloseAd();
}

void AdvertManager::ForgetRequest() {
    OnLoad.Clear();
    OnClose.Clear();
    OnReward.Reset();
}

// Waits the current delay and doubles it for the next failure: after a wait of 4 s the next is 8
// s, unless kMaxRetryDelay is lower. A new failure replaces the time set by an earlier one.
void AdvertManager::ScheduleRetry() {
    retryAt_ = RealNow() + retryDelay_;
    engine::Log::Write(fmt::format("Rewarded ads: loading again in {} s", retryDelay_));
    retryDelay_ = std::min(retryDelay_ * 2.0, kMaxRetryDelay);
}

void AdvertManager::RetryIfDue() {
    if (!retryAt_ || RealNow() < *retryAt_) return;
    // Cleared before loading, so one schedule gives one load, and a failure reported during the
    // call can set a new time that is not wiped out.
    retryAt_.reset();
    InitRewardAd();
}

// Does nothing where there is no in-game UI or panel; the request itself waits all the same.
void AdvertManager::ShowWaitingPanel(bool show) {
    if (InGameUI::Instance && InGameUI::Instance->AdsLoadingPanel)
        InGameUI::Instance->AdsLoadingPanel->SetActive(show);
}
