/*
 * Caches a collider's world box until its transform version, center or size changes, and tells the
 * world when a body not marked moving gets a nonzero velocity.
 */
#include "engine/Collider.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    const uint64_t version = t.WorldVersion();
    if (version == boundsVersion_ && center == boundsCenter_ && size == boundsSize_) return bounds_;
    const Vec3 c = t.TransformPoint(center);
    // The absolute value keeps the half extents nonnegative under a mirrored scale.
    const Vec3 half = glm::abs(size * t.LossyScale()) * 0.5f;
    bounds_ = Bounds{c - half, c + half};
    boundsVersion_ = version;
    boundsCenter_ = center;
    boundsSize_ = size;
    return bounds_;
}

}  // namespace engine

namespace engine {

void Body::SetVelocity(const Vec3& v) {
    velocity_ = v;
    if (!moving_ && v != Vec3{0.0f}) GetWorld().OnBodyMoving(*this);
}

}  // namespace engine
