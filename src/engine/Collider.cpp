#include "engine/Collider.h"

#include "engine/SceneObject.h"

namespace engine {

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    const Vec3 c = t.TransformPoint(center);
    const Vec3 half = glm::abs(size * t.LossyScale()) * 0.5f;
    return Bounds{c - half, c + half};
}

}  // namespace engine
