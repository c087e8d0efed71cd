/*
 * Keeps the process's one ad service in a slot built on first use, and moves notifications from
 * the call that raises them onto the engine's queue.
 */
#include "platform/AdService.h"

#include "engine/base/Log.h"
#include "engine/world/World.h"
#include "platform/LocalAdService.h"

namespace platform {

namespace {
std::unique_ptr<AdService>& Current() {
    static std::unique_ptr<AdService> service = std::make_unique<LocalAdService>();
    return service;
}
}  // namespace

AdService::AdService() : notifications_(std::make_shared<AdNotifications>()) {}

AdService& AdService::Get() {
    return *Current();
}

void AdService::Install(std::unique_ptr<AdService> service) {
    Current() = service ? std::move(service) : std::make_unique<LocalAdService>();
}

void AdService::Post(std::function<void(AdNotifications&)> deliver) {
    if (!engine::World::HasCurrent()) {
        engine::Log::Error("ad service: no engine to deliver a notification to");
        return;
    }
    // The closure holds a weak pointer, so a notification still queued when Install replaces the
    // service finds no lists to lock and is dropped.
    std::weak_ptr<AdNotifications> to = notifications_;
    engine::World::Current().PostNotification([to, deliver = std::move(deliver)] {
        if (auto notes = to.lock()) deliver(*notes);
    });
}

}  // namespace platform
