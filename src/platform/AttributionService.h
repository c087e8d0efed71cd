#pragma once

#include <memory>

namespace platform {

// The service that attributes installs to the campaign that brought the player; started once at
// start-up.
class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void Start() = 0;

    // The process's service; a local one until another is installed (nullptr puts it back).
    static AttributionService& Get();
    static void Install(std::unique_ptr<AttributionService> service);
};

}  // namespace platform
