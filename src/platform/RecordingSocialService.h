#pragma once

#include "platform/SocialService.h"

namespace platform {

// Counts the starts, for tests.
class RecordingSocialService final : public SocialService {
  public:
    int starts = 0;
    void Start() override { ++starts; }
};

}  // namespace platform
