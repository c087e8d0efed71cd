#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/EventList.h"

namespace platform {

// What an ad pays out, as the ad service is configured; the game ignores both.
struct AdReward {
    std::string label;
    int amount = 0;
};

// What the ad service knows about the last ad it showed for an ad unit.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0.0;
};

// Sent with the initialised notification.
struct AdSdkConfiguration {
    std::string countryCode;
};

// The ad service's notifications. They are queued on the engine's notification queue and so
// reach the game on the main thread between frames, never inside the call that caused them.
struct AdNotifications {
    engine::EventList<const AdSdkConfiguration&> OnSdkInitialized;
    engine::EventList<const std::string&> OnRewardedAdLoaded;
    engine::EventList<const std::string&, int> OnRewardedAdLoadFailed;
    engine::EventList<const std::string&, int> OnRewardedAdDisplayFailed;
    engine::EventList<const std::string&> OnRewardedAdDisplayed;
    engine::EventList<const std::string&> OnRewardedAdClicked;
    engine::EventList<const std::string&> OnRewardedAdHidden;
    engine::EventList<const std::string&, const AdReward&> OnRewardedAdReceivedReward;
};

// The rewarded video ad service.
class AdService {
  public:
    AdService();
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual std::optional<AdInfo> GetAdInfo(const std::string& adUnitId) const = 0;

    AdNotifications& Notifications() { return *notifications_; }

    // The process's ad service; a local one until another is installed (nullptr puts a fresh
    // local one back).
    static AdService& Get();
    static void Install(std::unique_ptr<AdService> service);

  protected:
    // Queues `deliver` for the next delivery of notifications. Dropped if this service is gone
    // by then, or if there is no engine to deliver it.
    void Post(std::function<void(AdNotifications&)> deliver);

  private:
    std::shared_ptr<AdNotifications> notifications_;
};

}  // namespace platform
