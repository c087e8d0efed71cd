#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Broadphase.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Behaviour;
class Collider;
class SceneObject;
class StepProfile;

// The contact half of the fixed step: gathers the boxes of the colliders that take part, finds
// the strictly overlapping pairs of different objects, tells each pair's first step from the
// later ones and delivers them, in collider creation order, to the behaviours that listen.
class ContactTracker {
  public:
    ContactTracker();
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    void SetBroadphase(std::unique_ptr<Broadphase> broadphase);
    // Gives the collider its place in the creation order.
    void Add(Collider& collider);
    // Drops the colliders of destroyed objects (at the end of the frame).
    void ReleaseDestroyed();
    void Clear();

    // One fixed step's contacts; books its phases into `profile` when there is one.
    void Step(StepProfile* profile);

  private:
    // A pair by creation order (a before b); its sequence numbers identify it across steps.
    struct Contact {
        uint64_t seqA, seqB;
        uint32_t a, b;  // box indices
        // Bit k: contact listener k of that side's object has heard Enter for this overlap. A
        // listener that starts (or is enabled) later in the overlap hears it then.
        uint64_t heardA = 0, heardB = 0;
    };
    void Gather();
    void Order();
    void Deliver();
    static void DeliverTo(Collider& self, Handle selfHandle, Collider& other, Handle otherHandle,
                          uint64_t& heard, bool newPair);

    std::unique_ptr<Broadphase> broadphase_;
    std::vector<Collider*> colliders_;  // creation order
    uint64_t sequence_ = 0;

    // Per box, in creation order too: its collider, what identifies it and its object, read
    // once while gathering and kept side by side, so that ordering and delivering the pairs
    // touch one line per box and no collider.
    struct BoxInfo {
        Collider* collider;
        const SceneObject* object;
        uint64_t sequence;
        Handle handle;
    };
    std::vector<Bounds> boxes_;
    std::vector<BoxInfo> boxInfo_;
    std::vector<std::pair<uint32_t, uint32_t>> pairs_;
    // The pairs bucketed by their first box: with boxes in creation order, reading the buckets
    // in turn gives the dispatch order without sorting the whole list.
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> bucketed_;
    std::vector<Contact> contacts_, previous_;
};

}  // namespace engine
