#pragma once

#include "engine/base/Math.h"

namespace Varn::Generic {

// Something that pulls collectables in.
class ICollector {
  public:
    virtual ~ICollector() = default;
    // World point a collected object is pulled to; read afresh at every step of the motion.
    virtual engine::Vec3 Position() const = 0;
    virtual engine::Vec3 ClosestPosition() const = 0;
    virtual bool isConnectig() const = 0;
    virtual void SetisConnectig(bool connecting) = 0;
};

}  // namespace Varn::Generic
