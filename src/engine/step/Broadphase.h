#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// The pairs a broadphase may leave out: each box has a layer (0 to 63), and a pair is not
// wanted when the first box's layer ignores the second's. No layers: every pair is wanted.
struct PairFilter {
    std::span<const uint8_t> layers;                    // per box
    const std::array<uint64_t, 64>* ignores = nullptr;  // per layer, a bit per layer ignored

    bool Active() const { return !layers.empty(); }
    bool Ignores(uint32_t i, uint32_t j) const { return ((*ignores)[layers[i]] >> layers[j]) & 1u; }
    // Box i's layer ignores every layer: it meets nothing.
    bool MeetsNothing(uint32_t i) const {
        return Active() && (*ignores)[layers[i]] == ~uint64_t{0};
    }
};

// Finds the strictly overlapping pairs among boxes. Box i of one call is the same collider
// as box i of the next while the count stays the same, so stateful broadphases can keep proxies.
class Broadphase {
  public:
    virtual ~Broadphase() = default;
    // Appends each overlapping pair once as (i, j) with i < j; order is unspecified.
    virtual void FindPairs(std::span<const Bounds> boxes,
                           std::vector<std::pair<uint32_t, uint32_t>>& pairs) = 0;
    // The same, where the pairs `filter` does not want may be left out (the caller drops any
    // that are reported all the same). By default nothing is left out.
    virtual void FindFilteredPairs(std::span<const Bounds> boxes, const PairFilter& filter,
                                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        (void)filter;
        FindPairs(boxes, pairs);
    }
    // Appends every box of the last call's `boxes` (unchanged since) that overlaps box i,
    // whatever the filter (boxes of a layer that meets nothing may be left out); by default by
    // testing them all.
    virtual void FindOverlapping(std::span<const Bounds> boxes, uint32_t i,
                                 std::vector<uint32_t>& out) const;
};

// A uniform grid over the x-z plane: linear in the number of boxes. Cells are as wide as the
// widest ordinary box, and each box is filed once, in the cell of its lower corner, so that a
// box meets only boxes of its own and the neighbouring cells. The few boxes much wider than the
// rest are not filed; they look through the cells they reach. Pairs the filter does not want
// are passed over before their boxes are compared, and a box of a layer that ignores every
// layer is not filed at all.
//
// Most boxes of a scene rest from one step to the next. While the rules and all but a few
// boxes and layers are as they were when the grid was built (new boxes after them count as
// changed ones), the grid is kept: the pairs found then between boxes that have not changed
// stand, and only the changed boxes look for their pairs, through the grid and among
// themselves. Otherwise it is built anew.
class GridBroadphase final : public Broadphase {
  public:
    void FindPairs(std::span<const Bounds> boxes,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) override {
        FindFilteredPairs(boxes, PairFilter{}, pairs);
    }
    void FindFilteredPairs(std::span<const Bounds> boxes, const PairFilter& filter,
                           std::vector<std::pair<uint32_t, uint32_t>>& pairs) override;
    // Through the cells the box reaches; boxes of a layer that meets nothing are left out.
    void FindOverlapping(std::span<const Bounds> boxes, uint32_t i,
                         std::vector<uint32_t>& out) const override;

  private:
    void Build(std::span<const Bounds> boxes, const PairFilter& filter,
               std::vector<std::pair<uint32_t, uint32_t>>& pairs);
    // Lists the boxes that differ from the grid's, box or layer; false when the grid is not
    // worth keeping (another count or rules, or too many changed).
    bool FindChanged(std::span<const Bounds> boxes, const PairFilter& filter);
    // The pairs of the changed box i with the boxes that have not changed.
    template <bool Filtered>
    void MeetUnchanged(std::span<const Bounds> boxes, const PairFilter& filter, uint32_t i,
                       std::vector<std::pair<uint32_t, uint32_t>>& pairs) const;
    // The pairs of the changed boxes among themselves.
    void MeetChanged(std::span<const Bounds> boxes, const PairFilter& filter,
                     std::vector<std::pair<uint32_t, uint32_t>>& pairs);
    // Calls fn(j) for each box the grid was built with that may overlap `b`, a box that fits:
    // the filed ones in the cells it reaches, the wide ones and the misfits.
    template <class F>
    void ForEachNear(const Bounds& b, F&& fn) const {
        int32_t x0, x1, z0, z1;
        Reach(b, x0, x1, z0, z1);
        for (int32_t z = z0; z <= z1; ++z) {
            const size_t row = static_cast<size_t>(z) * nx_;
            for (uint32_t k = cellStart_[row + x0]; k < cellStart_[row + x1 + 1]; ++k)
                fn(cellItems_[k]);
        }
        for (const uint32_t j : wide_) fn(j);
        for (const uint32_t j : misfits_) fn(j);
    }
    // The cells that hold the lower corner of a filed box that may overlap `b`, as a range of
    // columns and rows.
    void Reach(const Bounds& b, int32_t& x0, int32_t& x1, int32_t& z0, int32_t& z1) const;
    template <bool Filtered>
    void Collect(std::span<const Bounds> boxes, const PairFilter& filter,
                 std::vector<std::pair<uint32_t, uint32_t>>& pairs) const;

    // What the grid was built from, and the pairs it found then.
    std::vector<Bounds> built_;
    std::vector<uint8_t> builtLayers_;
    std::array<uint64_t, 64> builtIgnores_{};
    bool builtFiltered_ = false;
    std::vector<std::pair<uint32_t, uint32_t>> builtPairs_;
    // The boxes of the last call that differ from those the grid was built from.
    std::vector<uint8_t> changed_;  // per box
    std::vector<uint32_t> changedList_;
    std::vector<uint32_t> sweep_;  // scratch of MeetChanged

    // The grid of the last call: cells of `cell_` units from (loX_, loZ_), nx_ by nz_.
    double loX_ = 0.0, loZ_ = 0.0, cell_ = 1.0;
    int32_t nx_ = 1, nz_ = 1;
    uint32_t filedCount_ = 0;          // boxes in the last call (under 2: no grid was made)
    std::vector<uint32_t> cellOf_;     // per box: its cell, or kNotFiled
    std::vector<uint32_t> cellStart_;  // per cell, where its boxes start in cellItems_
    std::vector<uint32_t> cellItems_;  // box indices by cell
    std::vector<uint32_t> wide_;       // boxes too wide to file
    std::vector<uint32_t> misfits_;    // boxes left out of the grid
    std::vector<uint32_t> silent_;     // boxes of a layer that meets nothing, not filed
};

// Tests every pair: the reference the others are checked against.
class AllPairsBroadphase final : public Broadphase {
  public:
    void FindPairs(std::span<const Bounds> boxes,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) override;
};

}  // namespace engine
