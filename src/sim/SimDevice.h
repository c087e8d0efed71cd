#pragma once

#include <string>

#include "platform/Device.h"

namespace sim {

// The device of a simulated player: connected unless the run is offline, English, and a
// browser that only logs. Nothing is read from this machine, so runs repeat anywhere.
class SimDevice final : public platform::Device {
  public:
    explicit SimDevice(bool online) : online_(online) {}

    int vibrations = 0;

    void Vibrate() override { ++vibrations; }
    platform::NetworkReachability Reachability() const override;
    std::string SystemLanguage() const override { return "English"; }
    void OpenUrl(const std::string& address) override;

  private:
    bool online_;
};

}  // namespace sim
