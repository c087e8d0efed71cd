#pragma once

#include <memory>
#include <utility>

#include "platform/AdService.h"
#include "platform/AttributionService.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/SocialService.h"

namespace testing_support {

// Where each kind of outside service is installed; none puts the process's own one back.
inline void Install(std::unique_ptr<platform::Device> device) {
    platform::Services::SetDevice(std::move(device));
}
inline void Install(std::unique_ptr<platform::Clock> clock) {
    platform::Services::SetClock(std::move(clock));
}
inline void Install(std::unique_ptr<platform::AdService> ads) {
    platform::AdService::Install(std::move(ads));
}
inline void Install(std::unique_ptr<platform::AttributionService> service) {
    platform::AttributionService::Install(std::move(service));
}
inline void Install(std::unique_ptr<platform::SocialService> service) {
    platform::SocialService::Install(std::move(service));
}

// A test's own service (a recorder, a settable clock, a scripted ad service) in place of the
// process's for as long as this lives; the process's own comes back afterwards, also when a
// failed assertion ends the test early.
template <class Service>
class Installed {
  public:
    template <class... Args>
    explicit Installed(Args&&... args) {
        auto service = std::make_unique<Service>(std::forward<Args>(args)...);
        service_ = service.get();
        Install(std::move(service));
    }
    ~Installed() { Install(std::unique_ptr<Service>{}); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    Service* operator->() const { return service_; }
    Service& operator*() const { return *service_; }
    Service* get() const { return service_; }

  private:
    Service* service_ = nullptr;
};

}  // namespace testing_support
