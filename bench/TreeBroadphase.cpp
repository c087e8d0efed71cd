#include "TreeBroadphase.h"

#include <algorithm>

namespace bench {

namespace {

b2AABB PlaneBox(const engine::Bounds& b) {
    b2AABB box;
    box.lowerBound.Set(b.min.x, b.min.z);
    box.upperBound.Set(b.max.x, b.max.z);
    return box;
}

}  // namespace

TreeBroadphase::TreeBroadphase() : tree_(std::make_unique<b2DynamicTree>()) {}
TreeBroadphase::~TreeBroadphase() = default;

void TreeBroadphase::Rebuild(std::span<const engine::Bounds> boxes) {
    tree_ = std::make_unique<b2DynamicTree>();
    proxies_.clear();
    centres_.clear();
    moveBuffer_.clear();
    kept_.clear();
    edges_.assign(boxes.size(), {});
    // Room for every candidate a box meets, so that the timed steps allocate nothing.
    for (auto& list : edges_) list.reserve(kEdgesPerBox);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const b2AABB box = PlaneBox(boxes[i]);
        const int32 proxy = tree_->CreateProxy(box, reinterpret_cast<void*>(uintptr_t{i}));
        proxies_.push_back(proxy);
        centres_.push_back(box.GetCenter());
        moveBuffer_.push_back(proxy);
    }
}

void TreeBroadphase::FindPairs(std::span<const engine::Bounds> boxes,
                               std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    if (boxes.size() != proxies_.size()) {
        Rebuild(boxes);
    } else {
        // The peer synchronises every moving proxy; the tree only reinserts those whose box
        // left the fat box, which is the containment test made here without the call.
        moveBuffer_.clear();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const b2AABB box = PlaneBox(boxes[i]);
            const b2Vec2 centre = box.GetCenter();
            const b2Vec2 displacement = centre - centres_[i];
            centres_[i] = centre;
            if (tree_->GetFatAABB(proxies_[i]).Contains(box)) continue;
            if (tree_->MoveProxy(proxies_[i], box, displacement))
                moveBuffer_.push_back(proxies_[i]);
        }
    }

    // New candidate pairs: each moved proxy queries with its fat box; a pair of two moved
    // proxies is taken from the query of the lower id only.
    for (const int32 proxy : moveBuffer_) {
        queryProxy_ = proxy;
        tree_->Query(this, tree_->GetFatAABB(proxy));
    }
    for (const int32 proxy : moveBuffer_) tree_->ClearMoved(proxy);

    // Retest every kept pair: drop it once the fat boxes part, report it while the boxes
    // strictly overlap.
    for (size_t k = 0; k < kept_.size();) {
        const Kept c = kept_[k];
        if (!b2TestOverlap(tree_->GetFatAABB(proxies_[c.a]), tree_->GetFatAABB(proxies_[c.b]))) {
            RemoveEdge(c.a, c.b);
            RemoveEdge(c.b, c.a);
            kept_[k] = kept_.back();
            kept_.pop_back();
            continue;
        }
        if (boxes[c.a].Overlaps(boxes[c.b])) pairs.emplace_back(c.a, c.b);
        ++k;
    }
}

bool TreeBroadphase::QueryCallback(int32 proxyId) {
    if (proxyId == queryProxy_) return true;
    if (tree_->WasMoved(proxyId) && proxyId > queryProxy_) return true;
    const uint32_t i = BoxOf(proxyId), j = BoxOf(queryProxy_);
    AddPair(std::min(i, j), std::max(i, j));
    return true;
}

void TreeBroadphase::AddPair(uint32_t a, uint32_t b) {
    const std::vector<uint32_t>& known = edges_[a];
    if (std::find(known.begin(), known.end(), b) != known.end()) return;
    kept_.push_back({a, b});
    edges_[a].push_back(b);
    edges_[b].push_back(a);
}

void TreeBroadphase::RemoveEdge(uint32_t from, uint32_t to) {
    std::vector<uint32_t>& list = edges_[from];
    auto it = std::find(list.begin(), list.end(), to);
    *it = list.back();
    list.pop_back();
}

}  // namespace bench
