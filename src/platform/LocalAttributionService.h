#pragma once

#include "platform/AttributionService.h"

namespace platform {

// Nothing to talk to on this machine: the start is written to the log.
class LocalAttributionService final : public AttributionService {
  public:
    void Start() override;
};

}  // namespace platform
