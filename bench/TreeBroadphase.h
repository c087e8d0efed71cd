#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/step/Broadphase.h"

namespace bench {

// The peer's dynamic AABB tree, driven the way its own world drives it, over the x-z plane:
// proxies keep fattened boxes; a proxy whose box left its fat box is moved (reinserted with a
// predicted fat box) and queries the tree for new candidate pairs; candidate pairs are kept
// across steps and every kept pair is retested each step, dropped once the fat boxes part.
// Reported pairs are the kept pairs whose boxes strictly overlap in 3D.
class TreeBroadphase final : public engine::Broadphase {
  public:
    static constexpr size_t kEdgesPerBox = 24;

    TreeBroadphase();
    ~TreeBroadphase() override;

    void FindPairs(std::span<const engine::Bounds> boxes,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) override;

    size_t KeptPairs() const { return kept_.size(); }
    size_t MovedLastStep() const { return moveBuffer_.size(); }

    // Called by the tree's query for each proxy whose fat box overlaps the query box.
    bool QueryCallback(int32 proxyId);

  private:
    struct Kept {
        uint32_t a, b;  // box indices, a < b
    };
    void Rebuild(std::span<const engine::Bounds> boxes);
    void AddPair(uint32_t a, uint32_t b);
    void RemoveEdge(uint32_t from, uint32_t to);
    uint32_t BoxOf(int32 proxyId) const {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree_->GetUserData(proxyId)));
    }

    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<int32> proxies_;   // per box
    std::vector<b2Vec2> centres_;  // per box, last step's, for the displacement
    std::vector<int32> moveBuffer_;
    int32 queryProxy_ = b2_nullNode;
    std::vector<Kept> kept_;
    // Per box, the other boxes of its kept pairs: the peer's contact edge list, used to see
    // whether a candidate is already kept.
    std::vector<std::vector<uint32_t>> edges_;
};

}  // namespace bench
