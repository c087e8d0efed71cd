/*
 * Stores position, rotation and scale relative to the parent and computes world values on demand
 * by walking up the parent links. Nothing is cached, so a change to a parent shows in its children
 * at the next read. The world setters convert their input to local values through the parent
 * before storing it.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace engine {

Mat4 Transform::LocalToWorld() const {
    // Matrices act right to left, so scale applies first, then rotation, then translation: scale 2
    // and translation (5, 0, 0) without rotation take the point (1, 0, 0) to (7, 0, 0).
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

Vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    localRotation_ = glm::normalize(localRotation_ * FromEuler(eulerDegrees));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = Normalized(target - Position());
    // A zero direction has no rotation to look along, so the current one stays.
    if (dir == Vec3{0.0f}) return;
    SetRotation(glm::quatLookAtLH(dir, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3{LocalToWorld() * glm::vec4{local, 1.0f}};
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3{glm::inverse(LocalToWorld()) * glm::vec4{world, 1.0f}};
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const bool wasActive = object_->ActiveInHierarchy();
    // The world values are read while the old parent is still linked; after the relink they would
    // already come from the new one.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1.0f};
        // Divides out the new parent's scale: a world scale of 6 under a parent of scale 2 becomes
        // a local 3.
        localScale_ = scale / parentScale;
    }
    object_->OnHierarchyActiveMaybeChanged(wasActive);
}

}  // namespace engine
