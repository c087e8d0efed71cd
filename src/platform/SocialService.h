#pragma once

#include <memory>

namespace platform {

// The service that signs the player in to the platform's social service (friends, achievements);
// started once at start-up.
class SocialService {
  public:
    virtual ~SocialService() = default;
    virtual void Start() = 0;

    // The process's service; a local one until another is installed (nullptr puts it back).
    static SocialService& Get();
    static void Install(std::unique_ptr<SocialService> service);
};

}  // namespace platform
