#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The device the game runs on: vibration and web pages (more comes with the other services).
class Device {
  public:
    virtual ~Device() = default;
    virtual void Vibrate() = 0;
    virtual void OpenUrl(const std::string& address) = 0;
};

// Without a window there is nothing to vibrate and no browser to open.
class HeadlessDevice final : public Device {
  public:
    void Vibrate() override {}
    void OpenUrl(const std::string& address) override;
};

// Counts what the game asked of the device, for tests.
class RecordingDevice final : public Device {
  public:
    int vibrations = 0;
    std::vector<std::string> openedUrls;
    void Vibrate() override { ++vibrations; }
    void OpenUrl(const std::string& address) override { openedUrls.push_back(address); }
};

class Clock;

// The services of this process; the front end installs the real ones.
struct Services {
    static Device& GetDevice();
    static void SetDevice(std::unique_ptr<Device> device);
    // The local clock unless a test has set another; none puts the local one back.
    static Clock& GetClock();
    static void SetClock(std::unique_ptr<Clock> clock);
};

}  // namespace platform
