#include "engine/step/detail/ContactTracker.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StepProfile.h"
#include "engine/objects/SceneObject.h"
#include "engine/step/Collider.h"

namespace engine {

namespace {
// Every layer of an object without listeners (the odd ones): two such objects hear nothing.
constexpr uint64_t kDeafLayers = 0xAAAAAAAAAAAAAAAAull;
// The layer of a collider that takes no part in this step: it meets nothing.
constexpr uint8_t kAbsent = 63;
constexpr uint64_t kAbsentBit = uint64_t{1} << kAbsent;
}  // namespace

ContactTracker::ContactTracker() : broadphase_(std::make_unique<GridBroadphase>()) {
    for (size_t layer = 1; layer < ignores_.size(); layer += 2) ignores_[layer] = kDeafLayers;
    for (size_t layer = 0; layer < ignores_.size(); ++layer) {
        ignores_[layer] |= kAbsentBit;
        absentOnly_[layer] = kAbsentBit;
    }
    ignores_[kAbsent] = absentOnly_[kAbsent] = ~uint64_t{0};
}
ContactTracker::~ContactTracker() = default;

void ContactTracker::SetBroadphase(std::unique_ptr<Broadphase> broadphase) {
    broadphase_ = std::move(broadphase);
}

void ContactTracker::Add(Collider& collider) {
    collider.sequence_ = ++sequence_;
    colliders_.push_back(&collider);
    objectsOf_.push_back(&collider.GetObject());
    sequences_.push_back(collider.sequence_);
    handles_.push_back(collider.GetHandle());
}

void ContactTracker::ReleaseDestroyed() {
    size_t kept = 0;
    for (size_t k = 0; k < colliders_.size(); ++k) {
        if (!handles_[k].Alive()) continue;
        colliders_[kept] = colliders_[k];
        objectsOf_[kept] = objectsOf_[k];
        sequences_[kept] = sequences_[k];
        handles_[kept] = handles_[k];
        ++kept;
    }
    colliders_.resize(kept);
    objectsOf_.resize(kept);
    sequences_.resize(kept);
    handles_.resize(kept);
    kept_.clear();  // the places have moved: every box is read afresh
}

void ContactTracker::Clear() {
    colliders_.clear();
    objectsOf_.clear();
    sequences_.clear();
    handles_.clear();
    kept_.clear();
    contacts_.clear();
    previous_.clear();
    late_.clear();
}

uint8_t ContactTracker::RuleIndex(Tag tag) {
    if (tag.Index() >= ruleIndex_.size()) ruleIndex_.resize(tag.Index() + 1, 0);
    uint8_t& index = ruleIndex_[tag.Index()];
    if (index == 0) {
        if (rules_ == kMaxRules) return 0;
        index = ++rules_;
    }
    return index;
}

void ContactTracker::Ignore(Tag a, Tag b) {
    const uint8_t ra = RuleIndex(a), rb = RuleIndex(b);
    if (ra == 0 || rb == 0) {
        Log::Error("contacts: too many tags in ignore rules; " + a.Name() + " and " + b.Name() +
                   " still meet");
        return;
    }
    // With or without listeners on either side.
    for (int da = 0; da < 2; ++da) {
        for (int db = 0; db < 2; ++db) {
            const int la = ra * 2 + da, lb = rb * 2 + db;
            ignores_[la] |= uint64_t{1} << lb;
            ignores_[lb] |= uint64_t{1} << la;
        }
    }
}

void ContactTracker::IgnoreFor(Behaviour& listener, Tag tag) {
    const uint8_t rule = RuleIndex(tag);
    if (rule == 0) {
        Log::Error("contacts: too many tags in ignore rules; " + tag.Name() + " is still heard");
        return;
    }
    listener.hearsRules_ &= ~(uint32_t{1} << rule);
    listener.GetObject().RefreshContactHears();
}

uint8_t ContactTracker::LayerOf(const SceneObject& object) const {
    const uint32_t tag = object.GetTag().Index();
    const uint8_t rule = tag < ruleIndex_.size() ? ruleIndex_[tag] : 0;
    return static_cast<uint8_t>(rule * 2 + (object.HasContactHooks() ? 0 : 1));
}

bool ContactTracker::Heard(const SceneObject& a, const SceneObject& b) const {
    if (!filtering_) return true;
    const uint8_t la = LayerOf(a), lb = LayerOf(b);
    if ((ignores_[la] >> lb) & 1u) return false;
    return ((a.ContactHears() >> (lb >> 1)) | (b.ContactHears() >> (la >> 1))) & 1u;
}

void ContactTracker::Step(StepProfile* profile) {
    Gather();
    if (profile) profile->Lap(StepProfile::Bodies);
    pairs_.clear();
    broadphase_->FindFilteredPairs(boxes_, Filter(), pairs_);
    if (profile) profile->Lap(StepProfile::Broadphase);
    Order();
    Deliver();
    if (profile) {
        profile->contacts += contacts_.size();
        profile->Lap(StepProfile::Contacts);
    }
}

void ContactTracker::Gather() {
    // One box per collider, in creation order, also for those that take no part in this step
    // (they are of a layer that meets nothing): a collider keeps its place from step to step
    // until colliders are released, and the broadphase can keep what it found.
    const size_t count = colliders_.size();
    boxes_.resize(count);
    layers_.resize(count);
    hears_.resize(count);
    kept_.resize(count);
    // Colliders and their objects live apart in memory: prefetch them some steps ahead, so
    // that a big scene's walk is not one cache miss after another. Of a collider whose
    // transform, centre and size are as they were, only the first cache line is read: its box is
    // the one in its place already.
    for (size_t k = 0; k < count; ++k) {
        if (k + 16 < count) __builtin_prefetch(colliders_[k + 16]);
        // The object's first cache line holds what is read of it and of its transform.
        if (k + 8 < count) __builtin_prefetch(&colliders_[k + 8]->GetObject());
        Collider* c = colliders_[k];
        const SceneObject& o = c->GetObject();
        if (!c->enabled || o.Destroyed() || !c->created_ || !o.ActiveInHierarchy()) {
            layers_[k] = kAbsent;  // its box stays as it was
            continue;
        }
        const uint64_t version = o.GetTransform().WorldVersion();
        Kept& kept = kept_[k];
        if (kept.version != version || !Collider::Same(kept.center, c->center) ||
            !Collider::Same(kept.size, c->size)) {
            boxes_[k] = c->GetBounds();
            kept = Kept{version, c->center, c->size};
        }
        layers_[k] = filtering_ ? LayerOf(o) : 0;
        hears_[k] = o.ContactHears();
    }
}

void ContactTracker::Order() {
    // By the first box, then the second: box order is creation order, so this is the order of
    // the sequence numbers. A few pairs among many boxes are sorted as they are; many are
    // counted into buckets by the first box, each short bucket then sorted by the second.
    const size_t n = boxes_.size();
    if (pairs_.size() * 16 < n) {
        std::sort(pairs_.begin(), pairs_.end());
    } else {
        bucketStart_.assign(n + 1, 0);
        for (const auto& [i, j] : pairs_) ++bucketStart_[i + 1];
        for (size_t k = 0; k < n; ++k) bucketStart_[k + 1] += bucketStart_[k];
        bucketed_.resize(pairs_.size());
        for (const auto& [i, j] : pairs_) bucketed_[bucketStart_[i]++].first = j;
        // bucketStart_[i] is now the end of bucket i, the start of bucket i + 1.
        uint32_t begin = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t end = bucketStart_[i];
            for (uint32_t p = begin; p < end; ++p) bucketed_[p].second = static_cast<uint32_t>(i);
            for (uint32_t p = begin + 1; p < end; ++p)  // a box meets a handful of others
                for (uint32_t q = p; q > begin && bucketed_[q - 1].first > bucketed_[q].first; --q)
                    std::swap(bucketed_[q - 1], bucketed_[q]);
            begin = end;
        }
        for (size_t p = 0; p < pairs_.size(); ++p)
            pairs_[p] = {bucketed_[p].second, bucketed_[p].first};
    }

    previous_.swap(contacts_);
    contacts_.clear();
    // A broadphase may report pairs the filter does not want: they are left out here, and so
    // are those that no listener of either object hears, so that a changed tag brings back
    // exactly those.
    const PairFilter filter = Filter();
    for (const auto& [i, j] : pairs_) {
        if (objectsOf_[i] == objectsOf_[j]) continue;
        if (filter.Ignores(i, j) || (filtering_ && !Hears(i, j))) continue;
        contacts_.push_back({sequences_[i], sequences_[j], i, j, 0, 0});
    }
}

void ContactTracker::OnTagChanged(const SceneObject& object) {
    if (!delivering_ || !filtering_) return;
    const PairFilter filter = Filter();
    for (const auto& behaviour : object.Behaviours()) {
        const auto* collider = dynamic_cast<const Collider*>(behaviour.get());
        if (!collider) continue;
        // The boxes are in creation order: its box, if it takes part in this step.
        const auto at = std::lower_bound(sequences_.begin(), sequences_.end(), collider->sequence_);
        if (at == sequences_.end() || *at != collider->sequence_) continue;
        const auto i = static_cast<uint32_t>(at - sequences_.begin());
        if (i >= boxes_.size() || layers_[i] == kAbsent) continue;
        // The pairs of this box that were left out when the pairs were found and whose turn is
        // still to come: their tags are looked at again then.
        overlapping_.clear();
        broadphase_->FindOverlapping(boxes_, i, overlapping_);
        for (const uint32_t j : overlapping_) {
            if (layers_[j] == kAbsent || objectsOf_[j] == &object ||
                (!filter.Ignores(i, j) && Hears(i, j)))
                continue;
            const uint32_t a = std::min(i, j), b = std::max(i, j);
            if (a < turnA_ || (a == turnA_ && b <= turnB_)) continue;
            const Contact c{sequences_[a], sequences_[b], a, b, 0, 0};
            const auto place = std::lower_bound(late_.begin() + static_cast<ptrdiff_t>(lateNext_),
                                                late_.end(), c, Before);
            if (place != late_.end() && place->a == a && place->b == b) continue;
            late_.insert(place, c);
        }
    }
}

// Hooks may destroy or deactivate objects: both sides are tested before every call.
void ContactTracker::DeliverTo(const SceneObject& self, Handle selfHandle, Collider& other,
                               Handle otherHandle, uint64_t& heard, bool newPair) {
    // Only the behaviours with a contact hook: the others' hooks do nothing. Whether there are
    // any is on the object's first cache line, the list further on.
    if (!self.HasContactHooks()) return;
    const std::vector<Behaviour*>& hooks = self.ContactHooks();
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

void ContactTracker::Prefetch(size_t k) const {
    // What a pair's delivery reads, prefetched in stages some pairs ahead (in a big scene each
    // would be a cache miss): the objects, the collider a listener of the other side is handed,
    // then the listening objects' contact hook lists, the lists' contents and the first
    // listeners. Each stage reads what the one before prefetched; everything read here lives
    // until the end of the frame.
    const size_t count = contacts_.size();
    auto ahead = [&](size_t by) { return k + by < count ? &contacts_[k + by] : nullptr; };
    if (const Contact* p = ahead(16)) {
        __builtin_prefetch(objectsOf_[p->a]);
        __builtin_prefetch(objectsOf_[p->b]);
    }
    // An object without contact hooks is not read past its first cache line.
    auto hears = [&](uint32_t box) { return objectsOf_[box]->HasContactHooks(); };
    if (const Contact* p = ahead(10)) {
        if (hears(p->b)) __builtin_prefetch(colliders_[p->a]);
        if (hears(p->a)) __builtin_prefetch(colliders_[p->b]);
    }
    auto listening = [&](size_t by, auto&& fn) {
        if (const Contact* p = ahead(by)) {
            for (const uint32_t box : {p->a, p->b})
                if (hears(box)) fn(objectsOf_[box]->ContactHooks());
        }
    };
    listening(6, [](const std::vector<Behaviour*>& hooks) { __builtin_prefetch(&hooks); });
    listening(3, [](const std::vector<Behaviour*>& hooks) { __builtin_prefetch(hooks.data()); });
    listening(1, [](const std::vector<Behaviour*>& hooks) {
        const auto* listener = reinterpret_cast<const char*>(hooks.front());
        __builtin_prefetch(listener);
        __builtin_prefetch(listener + 64);
    });
}

void ContactTracker::Deliver() {
    late_.clear();
    lateNext_ = 0;
    delivering_ = true;
    // Both lists are in sequence order: one walk tells new pairs from lasting ones. Pairs that
    // a changed tag brings back are merged into the walk in their turn.
    size_t last = 0;
    size_t k = 0;
    for (;;) {
        const bool fromLate = lateNext_ < late_.size() &&
                              (k == contacts_.size() || Before(late_[lateNext_], contacts_[k]));
        if (!fromLate && k == contacts_.size()) break;
        Prefetch(k);
        // Hooks may add to `late_`: the pair is copied and written back by place.
        const size_t at = fromLate ? lateNext_++ : k++;
        Contact c = fromLate ? late_[at] : contacts_[at];
        // The walk, late pairs included, goes in sequence order: so does last step's list.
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
        turnA_ = c.a;
        turnB_ = c.b;
        // A collider outlives the step even when its object is destroyed in it.
        const SceneObject& oa = *objectsOf_[c.a];
        const SceneObject& ob = *objectsOf_[c.b];
        const Handle ha = oa.GetHandle(), hb = ob.GetHandle();
        if (ha.Alive() && hb.Alive()) {
            if (Heard(oa, ob)) {
                DeliverTo(oa, ha, *colliders_[c.b], hb, c.heardA, newPair);
                DeliverTo(ob, hb, *colliders_[c.a], ha, c.heardB, newPair);
            } else {
                // Ignored now: once it is not, the pair is heard as new.
                c.heardA = c.heardB = 0;
            }
        }
        (fromLate ? late_[at] : contacts_[at]) = c;
    }
    delivering_ = false;
    if (!late_.empty()) {
        const auto middle = static_cast<ptrdiff_t>(contacts_.size());
        contacts_.insert(contacts_.end(), late_.begin(), late_.end());
        std::inplace_merge(contacts_.begin(), contacts_.begin() + middle, contacts_.end(), Before);
        late_.clear();
    }
}

}  // namespace engine
