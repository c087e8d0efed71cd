/*
 * Keeps the process's attribution service in one static pointer shared by Get and Install; it
 * starts as the local service, whose Start writes a log line.
 */
#include "platform/LocalAttributionService.h"

#include "engine/base/Log.h"

namespace platform {

namespace {
std::unique_ptr<AttributionService>& Current() {
    static std::unique_ptr<AttributionService> service =
        std::make_unique<LocalAttributionService>();
    return service;
}
}  // namespace

AttributionService& AttributionService::Get() {
    return *Current();
}

void AttributionService::Install(std::unique_ptr<AttributionService> service) {
    // The old service is destroyed here, so references from earlier Get calls end with it.
    Current() = service ? std::move(service) : std::make_unique<LocalAttributionService>();
}

void LocalAttributionService::Start() {
    engine::Log::Write("attribution: started; installs are not attributed on this machine");
}

}  // namespace platform
