/*
 * Keeps the process's device, clock and diagnostics flag in function statics that the accessors
 * read and replace, and gives the headless device its language and a logged OpenUrl.
 */
#include "engine/base/Log.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/SystemLanguage.h"

namespace platform {

namespace {
// Built on the first call, so static initialisers elsewhere can use it whatever order they run in.
std::unique_ptr<Device>& CurrentDevice() {
    static std::unique_ptr<Device> device = std::make_unique<HeadlessDevice>();
    return device;
}
bool& DiagnosticsOn() {
    static bool on = false;
    return on;
}
std::unique_ptr<Clock>& CurrentClock() {
    static std::unique_ptr<Clock> clock = std::make_unique<LocalClock>();
    return clock;
}
}  // namespace

Device& Services::GetDevice() {
    return *CurrentDevice();
}

void Services::SetDevice(std::unique_ptr<Device> device) {
    // Null puts the headless device back. The old device is destroyed here, so a reference from
    // GetDevice must not be kept across this call.
    CurrentDevice() = device ? std::move(device) : std::make_unique<HeadlessDevice>();
}

bool Services::Diagnostics() {
    return DiagnosticsOn();
}

void Services::SetDiagnostics(bool on) {
    DiagnosticsOn() = on;
}

std::string HeadlessDevice::SystemLanguage() const {
    // A set override keeps the environment from being read at all.
    if (!languageOverride.empty()) return LanguageNameOfLocale(languageOverride);
    return SystemLanguageFromEnvironment();
}

void HeadlessDevice::OpenUrl(const std::string& address) {
    // No browser without a window: say where the player would have gone.
    engine::Log::Write("Open " + address);
}

}  // namespace platform

namespace platform {

Clock& Services::GetClock() {
    return *CurrentClock();
}

void Services::SetClock(std::unique_ptr<Clock> clock) {
    CurrentClock() = clock ? std::move(clock) : std::make_unique<LocalClock>();
}

}  // namespace platform
