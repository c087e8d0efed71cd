#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"

namespace engine {

// A perspective view from its object's transform, looking along the transform's Forward().
// The aspect comes from the world's screen size.
class Camera : public Behaviour {
  public:
    static inline const uint8_t kListKind = Behaviour::NewListKind();
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.2f, 0.4f, 0.6f, 1.0f};

    // Width over height of the screen (of the reference portrait screen while it has no size).
    float Aspect() const;

    // x and y run from 0 to 1 across the view, (0, 0) at the bottom left; z is the distance in
    // front of the camera along its forward axis, negative behind it (x and y then mirror).
    Vec3 WorldToViewportPoint(const Vec3& world) const;

    // World to camera space: x right, y up, z forward (the engine's left-handed frame).
    Mat4 ViewMatrix() const;
    // Camera space to OpenGL clip space: depth -1 at the near plane, +1 at the far plane.
    Mat4 ProjectionMatrix() const;

    // The first camera in creation order that is active and enabled; nullptr when none is.
    static Camera* Main();

  private:
    float TanHalfFov() const;
};

}  // namespace engine
