/*
 * Tries SDL first for vibration and language, then falls back: to the gamepad and a log line, or
 * to local_, which also answers for the network. The haptic device is opened and closed here,
 * while the gamepad is only borrowed and must be cleared through SetGamepad before it is closed.
 */
#include "frontend/WindowDevice.h"

#include "engine/base/Log.h"
#include "platform/SystemLanguage.h"

namespace frontend {

WindowDevice::WindowDevice(bool offline, std::string languageOverride) {
    local_.offline = offline;
    local_.languageOverride = std::move(languageOverride);
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
    // A device that cannot rumble is dropped, so that Vibrate goes on to the gamepad.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

WindowDevice::~WindowDevice() {
    if (haptic_) SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void WindowDevice::Vibrate() {
    constexpr Uint32 kMilliseconds = 250;
    if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.7f, kMilliseconds) == 0) return;
    if (pad_ && SDL_GameControllerRumble(pad_, 0x9000, 0xB000, kMilliseconds) == 0) return;
    engine::Log::Write("vibrate: no haptic device here");
}

platform::NetworkReachability WindowDevice::Reachability() const {
    return local_.Reachability();
}

std::string WindowDevice::SystemLanguage() const {
    if (!local_.languageOverride.empty()) return local_.SystemLanguage();
    // The platform's preferred locale first (what a phone's settings say), then the environment.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string language;
        // SDL ends the list with a null language, so an empty list is caught here as well.
        if (locales[0].language) {
            std::string locale = locales[0].language;
            // "pt" and "BR" make "pt_BR".
            if (locales[0].country) locale += std::string{"_"} + locales[0].country;
            language = platform::LanguageNameOfLocale(locale);
        }
        SDL_free(locales);
        // An unrecognised locale falls through to local_'s answer.
        if (!language.empty() && language != "Unknown") return language;
    }
    return local_.SystemLanguage();
}

void WindowDevice::OpenUrl(const std::string& address) {
    if (!IsWebAddress(address)) {
        engine::Log::Error("Open refused, not a web address: " + address);
        return;
    }
    engine::Log::Write("Open " + address);
    if (SDL_OpenURL(address.c_str()) != 0)
        engine::Log::Error(std::string{"Open failed: "} + SDL_GetError());
}

}  // namespace frontend
