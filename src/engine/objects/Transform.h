#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

// Position, rotation and scale relative to a parent. World values are composed on demand.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return *object_; }
    // A transform lives and dies with its object and goes by the object's handle.
    Handle GetHandle() const;
    bool Alive() const { return GetHandle().Alive(); }

    Vec3 LocalPosition() const { return localPosition_; }
    // A setter that leaves a value as it is to the bit marks nothing changed.
    void SetLocalPosition(const Vec3& p) { Set(localPosition_, p); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { Set(localRotation_, glm::normalize(q)); }
    Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { Set(localRotation_, FromEuler(e)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { Set(localScale_, s); }

    Vec3 Position() const {
        return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    }
    void SetPosition(const Vec3& p);
    Quat Rotation() const {
        if (!parent_) return localRotation_;
        Validate();
        return rotation_;
    }
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(FromEuler(e)); }
    Vec3 LossyScale() const {
        if (!parent_) return localScale_;
        Validate();
        return lossyScale_;
    }

    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

    // Moves by `delta`, given in this transform's own axes (Self) or in world axes.
    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees);
    void LookAt(const Vec3& target, const Vec3& up = Vec3{0, 1, 0});

    const Mat4& LocalToWorld() const {
        Validate();
        return world_;
    }
    // Counts the changes of the world matrix, so that what is derived from it can be kept.
    uint64_t WorldVersion() const {
        Validate();
        return version_;
    }
    Vec3 TransformPoint(const Vec3& local) const {
        return Vec3{LocalToWorld() * glm::vec4{local, 1.0f}};
    }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

    Transform* Parent() const { return parent_; }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Transform& GetChild(size_t i) const { return *children_[i]; }
    bool IsChildOf(const Transform& other) const;
    // Makes room for `count` more children, so that adding them later allocates nothing.
    void ReserveChildren(size_t count) {
        const size_t needed = children_.size() + count;
        if (needed > children_.capacity())
            children_.reserve(std::max(needed, 2 * children_.capacity()));
    }
    // Moves this transform to the end of its parent's children: UI drawn later is on top.
    void SetAsLastSibling();

  private:
    friend class World;
    friend class Collider;  // reads the world values it has just validated
    void DetachChild(Transform* child);
    // The world values are cached until this transform or one above it changes. A change
    // marks only the transform itself; the ones below see it as a new version of their parent
    // when they are next read, so that moving a group costs the same however big it is.
    void Changed() { dirty_ = true; }
    template <class T>
    void Set(T& field, const T& value) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits, not equal values
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Changed();
    }
    void Validate() const {
        if (parent_) {
            parent_->Validate();
            if (parent_->version_ != parentVersion_) dirty_ = true;
        }
        if (dirty_) Refresh();
    }
    void Refresh() const;

    // What validating and reading a root's place read comes first: with the object's hot
    // fields, one cache line.
    Transform* parent_ = nullptr;
    mutable uint64_t version_ = 0;
    Vec3 localPosition_{0.0f};
    mutable bool dirty_ = true;
    mutable uint64_t parentVersion_ = 0;  // the parent's version this one was composed with
    SceneObject* object_;
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat rotation_{1, 0, 0, 0};
    mutable Vec3 lossyScale_{1.0f};
    std::vector<Transform*> children_;
    // The inverse of the world matrix, kept until that changes: the children of a moving
    // group that are placed in world terms all need it.
    mutable Mat4 inverse_{1.0f};
    mutable uint64_t inverseVersion_ = 0;  // version_ starts at 1 with the first refresh
};

}  // namespace engine
