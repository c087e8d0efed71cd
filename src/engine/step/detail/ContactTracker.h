#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/base/Tag.h"
#include "engine/step/Broadphase.h"

namespace engine {

class Behaviour;
class Collider;
class SceneObject;
class StepProfile;

// The contact half of the fixed step: gathers the boxes of the colliders that take part, finds
// the strictly overlapping pairs of different objects, tells each pair's first step from the
// later ones and delivers them, in collider creation order, to the behaviours that listen.
//
// A pair is delivered only when somebody can hear it: one of its objects has a contact
// listener that does not ignore the other's tag, and the two objects' tags, as they are at the
// pair's turn, are not a pair the game said to ignore. A pair that stops being ignored while its
// boxes overlap is heard as entering. Pairs that nobody can hear are left out when the pairs are
// found; a tag changed by a contact hook brings its object's pairs back into the same step's
// delivery, so that the pairs heard are those that walking every pair in turn would give.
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

    // Contacts between an object tagged `a` and one tagged `b` are not delivered (a listener
    // that does nothing with them says so). Up to 30 tags take part in such rules.
    void Ignore(Tag a, Tag b);
    // Contacts with objects tagged `tag` mean nothing to this listener (it takes a place among
    // the tags in rules).
    void IgnoreFor(Behaviour& listener, Tag tag);
    // Off: every overlapping pair is found and delivered, whatever the rules and listeners, so
    // that a game can check that its rules change nothing.
    void SetFiltering(bool on) { filtering_ = on; }
    // An object's tag has changed (called by SceneObject).
    void OnTagChanged(const SceneObject& object);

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
    static bool Before(const Contact& x, const Contact& y) {
        return x.a < y.a || (x.a == y.a && x.b < y.b);
    }
    void Gather();
    void Order();
    void Deliver();
    // Asks for the memory that delivering the pairs after the k-th will read.
    void Prefetch(size_t k) const;
    // Whether the pair's objects, with the tags they have now, can hear it.
    bool Heard(const SceneObject& a, const SceneObject& b) const;
    // Whether a listener of either box's object hears the other's tag, as gathered.
    bool Hears(uint32_t i, uint32_t j) const {
        return ((hears_[i] >> (layers_[j] >> 1)) | (hears_[j] >> (layers_[i] >> 1))) & 1u;
    }
    // The layer the pair filter knows an object by: its tag's place in the rules, and whether
    // it has no contact listener.
    uint8_t LayerOf(const SceneObject& object) const;
    uint8_t RuleIndex(Tag tag);
    // With filtering off, only colliders that take no part are left out.
    PairFilter Filter() const { return PairFilter{layers_, filtering_ ? &ignores_ : &absentOnly_}; }
    static void DeliverTo(const SceneObject& self, Handle selfHandle, Collider& other,
                          Handle otherHandle, uint64_t& heard, bool newPair);

    std::unique_ptr<Broadphase> broadphase_;
    // Creation order, each with its object, sequence and handle beside it: ordering and
    // delivering the pairs, and releasing the destroyed, read these rather than the colliders.
    std::vector<Collider*> colliders_;
    std::vector<SceneObject*> objectsOf_;
    std::vector<uint64_t> sequences_;
    std::vector<Handle> handles_;
    uint64_t sequence_ = 0;

    // Per collider, as gathered: its world box (as last gathered, for one that takes no part)
    // and its layer. Only the boxes of pairs are looked at further, through their colliders.
    std::vector<Bounds> boxes_;
    std::vector<uint8_t> layers_;
    std::vector<uint32_t> hears_;  // what the object's listeners hear (SceneObject::ContactHears)
    // Per collider: the transform version, centre and size its box in `boxes_` was made from
    // (a version of 0: none), so that a collider at rest is not read past its first cache line.
    struct Kept {
        uint64_t version = 0;
        Vec3 center{0.0f}, size{0.0f};
    };
    std::vector<Kept> kept_;
    std::vector<std::pair<uint32_t, uint32_t>> pairs_;
    // The pairs bucketed by their first box: with boxes in creation order, reading the buckets
    // in turn gives the dispatch order without sorting the whole list.
    std::vector<uint32_t> bucketStart_;
    std::vector<std::pair<uint32_t, uint32_t>> bucketed_;  // (second, first)
    std::vector<Contact> contacts_, previous_;

    // The rules: per tag index, its place among the tags in rules (0: in none); per layer
    // (place * 2, plus 1 without listeners), the layers it ignores.
    std::vector<uint8_t> ruleIndex_;
    uint8_t rules_ = 0;
    static constexpr uint8_t kMaxRules = 30;  // layers up to 61; 63 is for those absent
    std::array<uint64_t, 64> ignores_{};
    std::array<uint64_t, 64> absentOnly_{};
    bool filtering_ = true;

    // While delivering: the pair whose hooks run, and the pairs left out when the pairs were
    // found that a changed tag has made wanted, in order, from `lateNext_` on still to come.
    bool delivering_ = false;
    uint32_t turnA_ = 0, turnB_ = 0;
    std::vector<Contact> late_;
    size_t lateNext_ = 0;
    std::vector<uint32_t> overlapping_;  // scratch of OnTagChanged
};

}  // namespace engine
