/*
 * Asks for consent and passes the answer on to the ad service. Accept and Deny store the answer as
 * 1 or 0 and then set TermsServiceShow; once that key exists, OnFirstFrame hides the panel and
 * hands over the stored answer again.
 */
#include "screens/TermsService.h"

#include "engine/base/Log.h"
#include "engine/world/Prefs.h"
#include "platform/AdService.h"
#include "platform/BuildSettings.h"
#include "platform/Device.h"
#include "screens/StoredKeys.h"

namespace {
void Show(const engine::Ref<engine::SceneObject>& panel, bool show) {
    if (panel) panel->SetActive(show);
}
}  // namespace

void TermsService::OnFirstFrame() {
    // Only the key's presence counts, not its value. While it is missing, no consent is reported
    // from here in either direction.
    if (!engine::Prefs::HasKey(StoredKeys::TermsServiceShow)) {
        Show(TargetObject, true);
        return;
    }
    Show(TargetObject, false);
    // The player's own answer, never a consent they refused.
    platform::AdService::Get().SetHasUserConsent(
        engine::Prefs::GetInt(StoredKeys::TermsServiceAccept) == 1);
}

void TermsService::Accept() {
    platform::AdService::Get().SetHasUserConsent(true);
    engine::Prefs::SetInt(StoredKeys::TermsServiceAccept, 1);
    // The marker is written after the answer, so it does not exist without one to read.
    engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
    Show(TargetObject, false);
}

void TermsService::Deny() {
    platform::AdService::Get().SetHasUserConsent(false);
    engine::Prefs::SetInt(StoredKeys::TermsServiceAccept, 0);
    engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);
}

void TermsService::TermsofService() {
    const std::string& address = platform::BuildSettings::Get().privacyPolicyAddress;
    if (address.empty()) {
        engine::Log::Error("terms: no privacy-policy address in the settings");
        return;
    }
    platform::Services::GetDevice().OpenUrl(address);
}
