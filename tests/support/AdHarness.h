#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdvertManager.h"
#include "platform/Analytics.h"
#include "platform/BuildSettings.h"
#include "platform/Device.h"
#include "platform/RecordingAdService.h"
#include "screens/InGameUI.h"
#include "support/Installed.h"
#include "support/TestWorld.h"

namespace testing_support {

// The ad front end started on a recording ad service, with recording analytics and device and
// the in-game UI's loading panel; `Ready` loads an ad the way the service would.
class AdHarness {
  public:
    static constexpr const char* kUnit = "0123456789abcdef";

    explicit AdHarness(TestWorld& world) : t(world) {
        platform::BuildSettings settings;
        settings.sdkKey = std::string(86, 'k');
        settings.rewardedAdUnitId = kUnit;
        platform::BuildSettings::Set(settings);
        events = &platform::Analytics::RecordEvents();
        custom = &platform::Analytics::RecordCustom();

        engine::SceneObject& ui = t.Create("InGameUI");
        panel = &t.Create("AdsLoadingPanel");
        panel->SetActive(false);
        ui.AddBehaviour<InGameUI>().AdsLoadingPanel = panel;
    }
    ~AdHarness() { platform::BuildSettings::Unset(); }

    // Started and initialised, the first load asked for.
    void Start() {
        AdvertManager::StartSdk();
        ads->SendInitialized();
        t.RunFrames(1);
    }
    // An ad for the unit has loaded.
    void Ready() {
        ads->ready[kUnit] = true;
        ads->SendLoaded(kUnit);
        t.RunFrames(1);
    }
    // The service's notifications for the ad being shown, delivered at the next frame.
    void Play(const std::vector<std::string>& notes) {
        for (const std::string& n : notes) {
            if (n == "displayed") ads->SendDisplayed(kUnit);
            if (n == "clicked") ads->SendClicked(kUnit);
            if (n == "reward") ads->SendReward(kUnit);
            if (n == "hidden") ads->SendHidden(kUnit);
        }
        t.RunFrames(1);
    }

    std::vector<std::string> EventNames() const { return events->Names(); }
    const platform::EventParams& LastEvent() const { return events->events.back().event.params; }

    TestWorld& t;
    Installed<platform::RecordingAdService> ads;
    Installed<platform::RecordingDevice> device;
    platform::RecordingEventAnalytics* events = nullptr;
    platform::RecordingCustomEvents* custom = nullptr;
    engine::SceneObject* panel = nullptr;
};

}  // namespace testing_support
