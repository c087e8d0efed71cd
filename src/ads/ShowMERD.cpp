/*
 * Asks the ad service for its debugger, then logs the request.
 */
#include "ads/ShowMERD.h"

#include "engine/base/Log.h"
#include "platform/AdService.h"

void ShowMERD::Show() {
    platform::AdService::Get().ShowMediationDebugger();
    engine::Log::Write("Show MediationDebugger");
}
