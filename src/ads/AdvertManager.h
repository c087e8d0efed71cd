#pragma once

#include <optional>
#include <string>

#include "engine/base/EventList.h"
#include "platform/AdService.h"

// How the rewarded ad under way has gone so far, as the service's notifications tell it.
enum class AdOutcome { None, Displayed, Rewarded, Watched, Canceled, Clicked, Failed };
// The outcome's text in the analytics events ("" for none).
const char* AdOutcomeText(AdOutcome outcome);

// The one front end between the game and the rewarded ad service. Class-level only: it lives
// for the whole process, keeps one rewarded ad loaded, shows it for a placement (or waits for
// it behind the loading panel), follows the ad through the service's notifications and hands
// the outcome back through the close and reward callbacks.
class AdvertManager {
  public:
    static std::string RewardedAdID;
    static std::optional<std::string> CurrentAdType;
    static std::string CurrentAdPlacement;
    static AdOutcome CurrentAdStatus;
    // Callbacks that reach a scene object are added with it as their owner, so that they do
    // nothing once a scene load has destroyed it.
    static engine::Callback<const platform::AdReward&> OnReward;
    static engine::EventList<> OnLoad;
    static engine::EventList<> OnClose;
    static bool isNeedRewardUser;
    static std::string lastIds;

    // Subscribes the handlers and starts the service: once per process.
    static void StartSdk();
    static void InitRewardAd();
    static void ShowRewardAd(const std::string& placement);
    static std::string AdStatus(const std::string& adId);
    static void LoadWaitedAd();
    static void CallToCloseAd();
    static void CloseWaitingAd();
    // A scene load ends a wait for an ad: nothing is shown or paid for it, nothing of it is
    // left for the next request.
    static void EndWaitForSceneLoad();
    static void SendTestableData();

    static void LoadedEvent(const std::string& adId);
    static void LoadFailedEvent(const std::string& adId, int error);
    static void FailedToDisplayEvent(const std::string& adId, int error);
    static void DisplayedEvent(const std::string& adId);
    static void ClickedEvent(const std::string& adId);
    static void HiddenEvent(const std::string& adId);

    // Drops a request without running its callbacks: the waiting chain, the close and the
    // reward callback.
    static void ForgetRequest();
    static bool Started() { return started_; }

    // Loads again after a failure, waiting longer after each one in a row.
    static constexpr double kFirstRetryDelay = 5.0;
    static constexpr double kMaxRetryDelay = 60.0;
    // Called every frame by the start-up behaviour; due retries run in real time, so that they
    // also run while the game stands still.
    static void RetryIfDue();
    static std::optional<double> RetryAt() { return retryAt_; }

  private:
    // A load or display failure: the request ends without its callbacks, a load follows later.
    static void Failed(const std::string& adId, int error);
    static void ScheduleRetry();
    static void ShowWaitingPanel(bool show);

    static const bool registered_;
    static bool started_;
    static double retryDelay_;
    static std::optional<double> retryAt_;
};
