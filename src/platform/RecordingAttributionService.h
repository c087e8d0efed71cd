#pragma once

#include "platform/AttributionService.h"

namespace platform {

// Counts the starts, for tests.
class RecordingAttributionService final : public AttributionService {
  public:
    int starts = 0;
    void Start() override { ++starts; }
};

}  // namespace platform
