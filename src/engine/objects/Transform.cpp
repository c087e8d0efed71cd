/*
 * Turns local position, rotation and scale into cached world values, and world-space writes back
 * into local ones. Writes store only local values and mark the transform dirty; the next read that
 * needs the cache validates the parents first, then refreshes where something changed.
 * Re-parenting also edits both child lists and finishes by updating the owning object's active
 * state.
 */
#include "engine/objects/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/objects/SceneObject.h"

namespace engine {

Handle Transform::GetHandle() const {
    return object_->GetHandle();
}

// The same products, in the same order, as composing up the chain on every call. The parent
// has been validated.
void Transform::Refresh() const {
    // Translation times rotation times scale, written out: the products with the identity's
    // zeros and ones give these very values, without two full matrix products.
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4{localPosition_, 1.0f};
    if (parent_) {
        // The parent's matrix times this one, column by column in the library's own order.
        const Mat4& p = parent_->world_;
        for (int i = 0; i < 4; ++i)
            world_[i] =
                p[0] * local[i][0] + p[1] * local[i][1] + p[2] * local[i][2] + p[3] * local[i][3];
        parentVersion_ = parent_->version_;
        rotation_ = parent_->rotation_ * localRotation_;
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        world_ = local;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    // Children composed with the older number, and the cached inverse, now count as stale.
    ++version_;
    dirty_ = false;
}

void Transform::SetPosition(const Vec3& p) {
    Set(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    // World is parent times local, so the parent's inverse goes on the left: a parent and a target
    // both turned 90 degrees about y give the identity.
    Set(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // Self turns the delta but does not scale it: under a parent scaled by 2, a delta of length 1
    // still moves one world unit.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    Set(localRotation_, glm::normalize(localRotation_ * FromEuler(eulerDegrees)));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = Normalized(target - Position());
    if (dir == Vec3{0.0f}) return;
    SetRotation(glm::quatLookAtLH(dir, up));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Validate();
    // Compared only after Validate, which may have raised the version.
    if (inverseVersion_ != version_) {
        inverse_ = glm::inverse(world_);
        inverseVersion_ = version_;
    }
    return Vec3{inverse_ * glm::vec4{world, 1.0f}};
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    child->Changed();
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Stable, so the others keep their order: moving B in A, B, C gives A, C, B.
    std::stable_partition(siblings.begin(), siblings.end(),
                          [this](const Transform* t) { return t != this; });
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, as these values still come through the old parent.
    const bool wasActive = object_->ActiveInHierarchy();
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The new parent's version may happen to equal the recorded one, so the version test alone
    // could miss the swap.
    Changed();
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1.0f};
        // Per axis: world scale 6 under a parent scaled by 2 gives local 3.
        localScale_ = scale / parentScale;
        Changed();
    }
    object_->OnHierarchyActiveMaybeChanged(wasActive);
}

}  // namespace engine
