#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/Device.h"

namespace frontend {

// The device as the window sees it: vibration through SDL's haptics (a phone's motor, or a
// gamepad's rumble) and a log line where there is nothing to shake, the system's preferred
// language from SDL, web addresses opened in the browser. The network is the local device's.
class WindowDevice final : public platform::Device {
  public:
    WindowDevice(bool offline, std::string languageOverride);
    ~WindowDevice() override;
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    void Vibrate() override;
    platform::NetworkReachability Reachability() const override;
    std::string SystemLanguage() const override;
    // Only web pages: anything else handed to the system's opener could start a program.
    void OpenUrl(const std::string& address) override;
    static bool IsWebAddress(const std::string& address);

    // Gamepads come and go; the newest one rumbles when the device itself has no motor.
    void SetGamepad(SDL_GameController* pad) { pad_ = pad; }

  private:
    platform::HeadlessDevice local_;
    SDL_Haptic* haptic_ = nullptr;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace frontend
