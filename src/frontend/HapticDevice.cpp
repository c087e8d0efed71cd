/*
 * Opens the first SDL haptic device once and sends vibration to it, then to the gamepad, then to
 * the log.
 */
#include "frontend/HapticDevice.h"

#include "engine/Log.h"

namespace frontend {

HapticDevice::HapticDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
    // A device that cannot rumble is given up here, so that Vibrate goes on to the gamepad.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

HapticDevice::~HapticDevice() {
    if (haptic_) SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticDevice::Vibrate() {
    constexpr Uint32 kMilliseconds = 250;
    if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.7f, kMilliseconds) == 0) return;
    // The gamepad is borrowed: whoever set it closes it, and must clear it here first.
    if (pad_ && SDL_GameControllerRumble(pad_, 0x9000, 0xB000, kMilliseconds) == 0) return;
    engine::Log::Write("vibrate: no haptic device here");
}

}  // namespace frontend
