#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"

namespace engine {

class Camera;
class Transform;

// Text drawn over a point of the world: the target's position (or this object's, when no
// target was given) plus `offset`. The text takes the same markup as TextElement.
class TextLabel3D : public Behaviour {
  public:
    static inline const uint8_t kListKind = Behaviour::NewListKind();
    std::string text;
    Ref<Transform> target;
    Vec3 offset{0.0f};
    Color color{};
    float fontSize = 40.0f;  // canvas units
    // Where labels crowd, lower ranks keep their places and higher ones make way (move up or
    // are left out). The labels under one parent make way together, as one block.
    int rank = 0;

    // False once a target that was given is gone: the label has nothing to stand over.
    bool HasPoint() const { return !target.RawPointer() || static_cast<bool>(target); }
    Vec3 WorldPoint() const;
    // Where the label stands in `camera`'s view (see Camera::WorldToViewportPoint).
    Vec3 ViewportPoint(const Camera& camera) const;
    // In front of the camera and inside its view.
    bool VisibleFrom(const Camera& camera) const;
};

}  // namespace engine
