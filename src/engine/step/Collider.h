#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"

namespace engine {

// An axis-aligned box volume: centre offset and size in the object's frame, scaled by the
// object's world scale. Overlaps with other colliders are reported as contacts.
class Collider : public Behaviour {
  public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    // The world box; kept while the transform, centre and size are as they were.
    Bounds GetBounds() const {
        const Transform& t = GetObject().GetTransform();
        t.Validate();
        if (t.version_ == boundsVersion_ && Same(center, boundsCenter_) && Same(size, boundsSize_))
            return bounds_;
        return Recompute();
    }
    // Colliders have a pool of their own, in creation order, the order the contact step walks
    // them in; classes derived from this one go by their size.
    static void* operator new(size_t bytes) {
        return bytes == sizeof(Collider) ? AllocateSceneMemoryFor<Collider>()
                                         : AllocateSceneMemory(bytes);
    }

    // Creation order among all colliders; contacts are dispatched in this order.
    uint64_t Sequence() const { return sequence_; }

  private:
    friend class World;
    friend class ContactTracker;
    Bounds Recompute() const;
    // Compared as bits: a value that reads the same gives the same box (-0 and 0 differ, a NaN
    // equals itself), which is what keeping the last box needs.
    static bool Same(const Vec3& a, const Vec3& b) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are the point
        return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
    }
    // Gathering the boxes reads the first two cache lines only and writes none of them.
    uint64_t sequence_ = 0;
    // The last box, kept while the transform, centre and size are as they were.
    mutable Bounds bounds_{};
    mutable uint64_t boundsVersion_ = 0;
    mutable Vec3 boundsCenter_{0.0f}, boundsSize_{0.0f};
};

// A resting collider is gathered from its first cache line alone (pools start slots on one).
static_assert(sizeof(Behaviour) + 2 * sizeof(Vec3) <= 64,
              "a collider's centre and size share the first cache line");

// A velocity integrated into the object's world position every fixed step.
class Body : public Behaviour {
  public:
    Vec3 Velocity() const { return velocity_; }
    // A body that is given a velocity joins the world's moving bodies; at rest it is skipped.
    void SetVelocity(const Vec3& v);

  private:
    friend class World;
    friend class MovingBodies;
    Vec3 velocity_{0.0f};
    uint64_t serial_ = 0;  // creation order among bodies
    bool moving_ = false;  // in the world's list of moving bodies
};

}  // namespace engine
