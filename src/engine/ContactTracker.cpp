#include "engine/ContactTracker.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/SceneObject.h"
#include "engine/StepProfile.h"

namespace engine {

ContactTracker::ContactTracker() : broadphase_(std::make_unique<GridBroadphase>()) {}
ContactTracker::~ContactTracker() = default;

void ContactTracker::SetBroadphase(std::unique_ptr<Broadphase> broadphase) {
    broadphase_ = std::move(broadphase);
}

void ContactTracker::Add(Collider& collider) {
    collider.sequence_ = ++sequence_;
    colliders_.push_back(&collider);
}

void ContactTracker::ReleaseDestroyed() {
    std::erase_if(colliders_, [](const Collider* c) { return c->GetObject().Destroyed(); });
}

void ContactTracker::Clear() {
    colliders_.clear();
    boxInfo_.clear();
    contacts_.clear();
    previous_.clear();
}

void ContactTracker::Step(StepProfile* profile) {
    Gather();
    if (profile) profile->Lap(StepProfile::Bodies);
    pairs_.clear();
    broadphase_->FindPairs(boxes_, pairs_);
    if (profile) profile->Lap(StepProfile::Broadphase);
    Order();
    Deliver();
    if (profile) {
        profile->contacts += contacts_.size();
        profile->Lap(StepProfile::Contacts);
    }
}

void ContactTracker::Gather() {
    boxes_.clear();
    boxInfo_.clear();
    // Colliders and their objects live apart in memory: ask for them some steps ahead, so that
    // a big scene's walk is not one cache miss after another.
    const size_t count = colliders_.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + 16 < count) __builtin_prefetch(colliders_[k + 16]);
        if (k + 8 < count) {
            const Collider* ahead = colliders_[k + 8];
            __builtin_prefetch(&ahead->GetObject());
            __builtin_prefetch(&ahead->GetTransform());
        }
        Collider* c = colliders_[k];
        const SceneObject& o = c->GetObject();
        if (!c->enabled || o.Destroyed() || !c->created_ || !o.ActiveInHierarchy()) continue;
        boxes_.push_back(c->GetBounds());
        boxInfo_.push_back({c, &o, c->sequence_, c->GetHandle()});
    }
}

void ContactTracker::Order() {
    // Counting sort by the first box, then each short bucket by the second: box order is
    // creation order, so this is the order of the sequence numbers.
    const size_t n = boxes_.size();
    bucketStart_.assign(n + 1, 0);
    for (const auto& [i, j] : pairs_) ++bucketStart_[i + 1];
    for (size_t k = 0; k < n; ++k) bucketStart_[k + 1] += bucketStart_[k];
    bucketed_.resize(pairs_.size());
    for (const auto& [i, j] : pairs_) bucketed_[bucketStart_[i]++] = j;
    // bucketStart_[i] is now the end of bucket i, the start of bucket i + 1.

    previous_.swap(contacts_);
    contacts_.clear();
    uint32_t begin = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t end = bucketStart_[i];
        if (end == begin) continue;
        for (uint32_t p = begin + 1; p < end; ++p)  // a box meets a handful of others
            for (uint32_t q = p; q > begin && bucketed_[q - 1] > bucketed_[q]; --q)
                std::swap(bucketed_[q - 1], bucketed_[q]);
        const SceneObject* object = boxInfo_[i].object;
        const uint64_t sequence = boxInfo_[i].sequence;
        for (uint32_t p = begin; p < end; ++p) {
            const BoxInfo& other = boxInfo_[bucketed_[p]];
            if (other.object == object) continue;
            contacts_.push_back(
                {sequence, other.sequence, static_cast<uint32_t>(i), bucketed_[p], 0, 0});
        }
        begin = end;
    }
}

// Hooks may destroy or deactivate objects: both sides are tested before every call.
void ContactTracker::DeliverTo(Collider& self, Handle selfHandle, Collider& other,
                               Handle otherHandle, uint64_t& heard, bool newPair) {
    // Only the behaviours with a contact hook: the others' hooks do nothing.
    const std::vector<Behaviour*>& hooks = self.GetObject().ContactHooks();
    for (size_t k = 0; k < hooks.size(); ++k) {
        if (!selfHandle.Alive() || !otherHandle.Alive()) return;
        Behaviour& b = *hooks[k];
        if (!b.HooksRun()) continue;
        // Past the mask's width, listeners hear Enter on the overlap's first step only.
        const uint64_t bit = k < 64 ? uint64_t{1} << k : 0;
        if (bit ? !(heard & bit) : newPair) {
            heard |= bit;
            b.OnContactEnter(other);
        } else {
            b.OnContactStay(other);
        }
    }
}

void ContactTracker::Deliver() {
    // Both lists are in sequence order: one walk tells new pairs from lasting ones.
    size_t last = 0;
    for (size_t k = 0; k < contacts_.size(); ++k) {
        // The objects some pairs ahead: in a big scene each would be a cache miss.
        if (k + 8 < contacts_.size()) {
            const Contact& ahead = contacts_[k + 8];
            __builtin_prefetch(boxInfo_[ahead.a].object);
            __builtin_prefetch(boxInfo_[ahead.b].object);
        }
        Contact& c = contacts_[k];
        while (last < previous_.size() &&
               (previous_[last].seqA < c.seqA ||
                (previous_[last].seqA == c.seqA && previous_[last].seqB < c.seqB)))
            ++last;
        const bool newPair = last == previous_.size() || previous_[last].seqA != c.seqA ||
                             previous_[last].seqB != c.seqB;
        if (!newPair) {
            c.heardA = previous_[last].heardA;
            c.heardB = previous_[last].heardB;
        }
        const BoxInfo& a = boxInfo_[c.a];
        const BoxInfo& b = boxInfo_[c.b];
        if (!a.handle.Alive() || !b.handle.Alive()) continue;
        DeliverTo(*a.collider, a.handle, *b.collider, b.handle, c.heardA, newPair);
        DeliverTo(*b.collider, b.handle, *a.collider, a.handle, c.heardB, newPair);
    }
}

}  // namespace engine
