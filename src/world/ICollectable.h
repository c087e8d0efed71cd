#pragma once

#include "engine/base/EventList.h"
#include "engine/base/Math.h"

namespace engine {
class Curve;
}

namespace Varn::Generic {

class ICollector;
class ICollectable;

using ConnectCallback = engine::Callback<ICollectable&>;

// Something that a collector can pull in: a tile or a unit.
class ICollectable {
  public:
    virtual ~ICollectable() = default;
    // Relative to the parent scene object.
    virtual engine::Vec3 Position() const = 0;
    virtual void SetPosition(const engine::Vec3& p) = 0;
    virtual engine::Vec3 Scale() const = 0;
    virtual void SetScale(const engine::Vec3& s) = 0;
    // Shapes the scale while the object is being collected.
    virtual const engine::Curve& Curve() const = 0;
    virtual void SetCurve(const engine::Curve& c) = 0;
    virtual bool isMoving() const = 0;
    virtual void SetisMoving(bool moving) = 0;
    // Starts moving to `collector`; on arrival `actionOnConnect` gets this object.
    virtual void OnTakeBy(ICollector& collector, ConnectCallback actionOnConnect) = 0;
};

}  // namespace Varn::Generic
