#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/AdService.h"

namespace platform {

// Who watches the ads: a scripted viewer (headless) or the player in the window.
enum class AdViewer {
    Watch,       // watches to the reward, then closes
    CloseEarly,  // closes before the reward
    Click,       // clicks through, comes back and watches to the reward
    Window,      // the player: the window draws the ad and calls CloseAd and ClickAd
};

// How the local service behaves. Times are real seconds, so ads run on while the game's time
// scale is 0 (the result screen of a won stage).
struct AdScript {
    double fillRate = 1.0;       // share of loads that bring an ad; 0: every load fails
    double loadLatency = 0.5;    // from a load request to loaded or load failed
    bool failToDisplay = false;  // every show fails
    AdViewer viewer = AdViewer::Watch;
    double adLength = 5.0;  // until the reward is earned and the ad may be closed
    double actAfter = 1.0;  // when a closing or clicking viewer acts
    double revenue = 0.0;   // reported for every shown ad
    AdReward reward{"reinforcement", 1};
    uint32_t seed = 1;  // for the fill draws
};

// One of the game's own promotions, shown in place of a paid ad.
struct HouseAd {
    std::string title;
    std::string line;
    std::string address;  // opened by a click
};

// What the window needs to draw the ad being shown.
struct HouseAdView {
    bool showing = false;
    std::string adUnitId;
    HouseAd ad;
    double secondsLeft = 0.0;   // of the countdown to the reward
    bool rewardEarned = false;  // the close button now closes with the reward
};

// The ad service of this machine: it serves house ads. Headless, its script decides fill,
// latency and what the viewer does; in the window the player does.
class LocalAdService final : public AdService {
  public:
    explicit LocalAdService(const AdScript& script = {});
    ~LocalAdService() override;

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void SetHasUserConsent(bool consent) override;
    void ShowMediationDebugger() override;
    std::optional<AdInfo> GetAdInfo(const std::string& adUnitId) const override;

    AdScript& Script();
    void SetHouseAds(std::vector<HouseAd> ads);
    bool Initialized() const;
    std::optional<bool> Consent() const;

    // For the window.
    HouseAdView View() const;
    void CloseAd();  // the skip or close button
    void ClickAd();  // the click-through

    // Error codes sent with the failure notifications.
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -5;
    static constexpr int kNotReady = -24;
    static constexpr int kDisplayFailed = -23;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
