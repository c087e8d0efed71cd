#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Finds the strictly overlapping pairs among boxes. Box i of one call is the same collider
// as box i of the next while the count stays the same, so stateful broadphases can keep proxies.
class Broadphase {
  public:
    virtual ~Broadphase() = default;
    // Appends each overlapping pair once as (i, j) with i < j; order is unspecified.
    virtual void FindPairs(std::span<const Bounds> boxes,
                           std::vector<std::pair<uint32_t, uint32_t>>& pairs) = 0;
};

// A uniform grid over the x-z plane, rebuilt on every call: linear in the number of boxes.
class GridBroadphase final : public Broadphase {
  public:
    void FindPairs(std::span<const Bounds> boxes,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) override;

  private:
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellItems_;
    std::vector<int32_t> ranges_;  // per box: x0, z0, x1, z1 cells
    std::vector<uint32_t> fill_;
    std::vector<uint32_t> misfits_;  // boxes left out of the grid
    // Scratch for the pair test, which writes every candidate and keeps the overlapping ones.
    std::vector<std::pair<uint32_t, uint32_t>> found_;
};

// Tests every pair: the reference the others are checked against.
class AllPairsBroadphase final : public Broadphase {
  public:
    void FindPairs(std::span<const Bounds> boxes,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) override;
};

}  // namespace engine
