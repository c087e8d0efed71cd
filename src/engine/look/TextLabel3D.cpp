/*
 * Places a label over a world point and tests whether a camera sees that point, without regard to
 * the text's size.
 */
#include "engine/look/TextLabel3D.h"

#include "engine/look/Camera.h"
#include "engine/objects/Transform.h"

namespace engine {

Vec3 TextLabel3D::WorldPoint() const {
    const Vec3 base = target ? target->Position() : GetTransform().Position();
    return base + offset;
}

Vec3 TextLabel3D::ViewportPoint(const Camera& camera) const {
    return camera.WorldToViewportPoint(WorldPoint());
}

bool TextLabel3D::VisibleFrom(const Camera& camera) const {
    // Needed because WorldPoint falls back to the label's own position when the target is gone.
    if (!HasPoint()) return false;
    const Vec3 p = ViewportPoint(camera);
    return p.z > 0.0f && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

}  // namespace engine
