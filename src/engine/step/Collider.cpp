#include "engine/step/Collider.h"

#include "engine/base/SlotPool.h"
#include "engine/objects/SceneObject.h"
#include "engine/objects/detail/WorldLink.h"

namespace engine {

Bounds Collider::Recompute() const {
    // The chain above has been validated; the world values are read as they stand.
    const Transform& t = GetObject().GetTransform();
    const Vec3 c{t.world_ * glm::vec4{center, 1.0f}};
    const Vec3 half = glm::abs(size * t.lossyScale_) * 0.5f;
    bounds_ = Bounds{c - half, c + half};
    boundsVersion_ = t.version_;
    boundsCenter_ = center;
    boundsSize_ = size;
    return bounds_;
}

}  // namespace engine

namespace engine {

void Body::SetVelocity(const Vec3& v) {
    velocity_ = v;
    if (!moving_ && v != Vec3{0.0f}) Link().OnBodyMoving(*this);
}

}  // namespace engine
