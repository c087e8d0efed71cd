#pragma once

#include <memory>

#include <SDL.h>

#include "platform/Device.h"

namespace frontend {

// The device as the window sees it: vibration through SDL's haptics (a phone's motor, or a
// gamepad's rumble), and a log line where there is nothing to shake.
class HapticDevice final : public platform::Device {
  public:
    HapticDevice();
    ~HapticDevice() override;
    HapticDevice(const HapticDevice&) = delete;
    HapticDevice& operator=(const HapticDevice&) = delete;

    void Vibrate() override;
    // Gamepads come and go; the newest one rumbles when the device itself has no motor.
    void SetGamepad(SDL_GameController* pad) { pad_ = pad; }

  private:
    SDL_Haptic* haptic_ = nullptr;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace frontend
