#pragma once

#include "platform/SocialService.h"

namespace platform {

// Nothing to talk to on this machine: the start is written to the log.
class LocalSocialService final : public SocialService {
  public:
    void Start() override;
};

}  // namespace platform
