#pragma once

#include <memory>
#include <string>

#include "platform/Device.h"

namespace frontend {

// The device as a recorded or replayed run sees it: the network and the language are what
// the session last set (a recording samples the real device, a replay reads its file), so
// that every question of one frame gets the answer the replay gives. Vibrating and opening
// pages go to the real device, where there is one; a replay has none and only logs them.
class ReplayDevice final : public platform::Device {
  public:
    explicit ReplayDevice(std::unique_ptr<platform::Device> real = nullptr)
        : real_(std::move(real)) {}

    platform::NetworkReachability reachability = platform::NetworkReachability::NotReachable;
    std::string language = "English";

    void Vibrate() override;
    platform::NetworkReachability Reachability() const override { return reachability; }
    std::string SystemLanguage() const override { return language; }
    void OpenUrl(const std::string& address) override;
    platform::Device* Real() const { return real_.get(); }

  private:
    std::unique_ptr<platform::Device> real_;
};

}  // namespace frontend
