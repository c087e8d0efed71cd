#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/step/Broadphase.h"

namespace bench {

// Sort and sweep on x: the boxes' order by their lower x edge is kept from the last step and
// repaired by insertion sort, which costs little while boxes move little; the sweep then tests
// each box against the ones that start before it ends. For finite boxes.
class SweepBroadphase final : public engine::Broadphase {
  public:
    void FindPairs(std::span<const engine::Bounds> boxes,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) override;

  private:
    std::vector<uint32_t> order_;         // box indices by lower x edge
    std::vector<float> lowX_;             // lowX_[k] is the lower x edge of box order_[k]
    std::vector<engine::Bounds> sorted_;  // sorted_[k] is box order_[k]
};

}  // namespace bench
