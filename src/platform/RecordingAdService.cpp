/*
 * Stands in for an ad service by recording calls and answering from fields the test sets. A show
 * uses up the ad's readiness, and the Send methods queue notifications through Post, so nothing is
 * sent unless the test asks for it.
 */
#include "platform/RecordingAdService.h"

#include <stdexcept>

namespace platform {

bool RecordingAdService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = ready.find(adUnitId);
    // An id that was never set counts as not ready, and find leaves the map unchanged.
    return it != ready.end() && it->second;
}

void RecordingAdService::ShowRewardedAd(const std::string& adUnitId) {
    shows.push_back(adUnitId);
    // The test must set the id to true again before another show can find it ready.
    ready[adUnitId] = false;
}

std::optional<AdInfo> RecordingAdService::GetAdInfo(const std::string&) const {
    // The exception takes precedence over any info that is set.
    if (infoThrows) throw std::runtime_error("ad information unavailable");
    return info;
}

void RecordingAdService::SendInitialized() {
    Post([](AdNotifications& n) { n.OnSdkInitialized.Invoke(AdSdkConfiguration{}); });
}
void RecordingAdService::SendLoaded(const std::string& id) {
    // The id is captured by value because the queued call runs after the caller's string may be
    // gone.
    Post([id](AdNotifications& n) { n.OnRewardedAdLoaded.Invoke(id); });
}
void RecordingAdService::SendLoadFailed(const std::string& id, int error) {
    Post([id, error](AdNotifications& n) { n.OnRewardedAdLoadFailed.Invoke(id, error); });
}
void RecordingAdService::SendDisplayFailed(const std::string& id, int error) {
    Post([id, error](AdNotifications& n) { n.OnRewardedAdDisplayFailed.Invoke(id, error); });
}
void RecordingAdService::SendDisplayed(const std::string& id) {
    Post([id](AdNotifications& n) { n.OnRewardedAdDisplayed.Invoke(id); });
}
void RecordingAdService::SendClicked(const std::string& id) {
    Post([id](AdNotifications& n) { n.OnRewardedAdClicked.Invoke(id); });
}
void RecordingAdService::SendReward(const std::string& id) {
    Post([id](AdNotifications& n) {
        // The reward is the same for each id: label "test", amount 1.
        n.OnRewardedAdReceivedReward.Invoke(id, AdReward{"test", 1});
    });
}
void RecordingAdService::SendHidden(const std::string& id) {
    Post([id](AdNotifications& n) { n.OnRewardedAdHidden.Invoke(id); });
}

}  // namespace platform
