#pragma once

#include <memory>

namespace platform {

// The device the game runs on: vibration (more comes with the other services).
class Device {
  public:
    virtual ~Device() = default;
    virtual void Vibrate() = 0;
};

// Without a window there is nothing to vibrate.
class HeadlessDevice final : public Device {
  public:
    void Vibrate() override {}
};

// Counts what the game asked of the device, for tests.
class RecordingDevice final : public Device {
  public:
    int vibrations = 0;
    void Vibrate() override { ++vibrations; }
};

// The services of this process; the front end installs the real ones.
struct Services {
    static Device& GetDevice();
    static void SetDevice(std::unique_ptr<Device> device);
};

}  // namespace platform
