#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/AdService.h"

namespace platform {

// Records what the game asked of the ad service; the test decides what is ready and sends the
// notifications, which are queued like the real ones.
class RecordingAdService final : public AdService {
  public:
    std::vector<std::string> sdkKeys;
    int initializations = 0;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    std::vector<bool> consents;
    int debuggerShows = 0;
    std::map<std::string, bool> ready;
    std::optional<AdInfo> info;
    bool infoThrows = false;  // GetAdInfo fails with an exception, as a broken service might

    void SetSdkKey(const std::string& key) override { sdkKeys.push_back(key); }
    void Initialize() override { ++initializations; }
    void LoadRewardedAd(const std::string& adUnitId) override { loads.push_back(adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void SetHasUserConsent(bool consent) override { consents.push_back(consent); }
    void ShowMediationDebugger() override { ++debuggerShows; }
    std::optional<AdInfo> GetAdInfo(const std::string& adUnitId) const override;

    void SendInitialized();
    void SendLoaded(const std::string& id);
    void SendLoadFailed(const std::string& id, int error);
    void SendDisplayFailed(const std::string& id, int error);
    void SendDisplayed(const std::string& id);
    void SendClicked(const std::string& id);
    void SendReward(const std::string& id);
    void SendHidden(const std::string& id);
};

}  // namespace platform
