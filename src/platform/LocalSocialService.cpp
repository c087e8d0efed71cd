/*
 * Keeps the process's social service in one static pointer shared by Get and Install; the local
 * service fills it at first and only logs its start.
 */
#include "platform/LocalSocialService.h"

#include "engine/base/Log.h"

namespace platform {

namespace {
std::unique_ptr<SocialService>& Current() {
    static std::unique_ptr<SocialService> service = std::make_unique<LocalSocialService>();
    return service;
}
}  // namespace

SocialService& SocialService::Get() {
    return *Current();
}

void SocialService::Install(std::unique_ptr<SocialService> service) {
    // Destroys the service held so far, so a reference from Get must not outlive this call.
    Current() = service ? std::move(service) : std::make_unique<LocalSocialService>();
}

void LocalSocialService::Start() {
    engine::Log::Write("social: started; the player stays signed out on this machine");
}

}  // namespace platform
