#include "SweepBroadphase.h"

#include <algorithm>

namespace bench {

void SweepBroadphase::FindPairs(std::span<const engine::Bounds> boxes,
                                std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const auto n = static_cast<uint32_t>(boxes.size());
    if (order_.size() != n) {  // other boxes: start from their index order
        order_.resize(n);
        for (uint32_t i = 0; i < n; ++i) order_[i] = i;
        lowX_.resize(n);
    }
    for (uint32_t k = 0; k < n; ++k) lowX_[k] = boxes[order_[k]].min.x;
    for (uint32_t k = 1; k < n; ++k) {
        const float x = lowX_[k];
        if (!(x < lowX_[k - 1])) continue;
        const uint32_t box = order_[k];
        uint32_t at = k;
        for (; at > 0 && x < lowX_[at - 1]; --at) {
            lowX_[at] = lowX_[at - 1];
            order_[at] = order_[at - 1];
        }
        lowX_[at] = x;
        order_[at] = box;
    }
    // The sweep reads the boxes in their sorted order, one after the other.
    sorted_.resize(n);
    for (uint32_t k = 0; k < n; ++k) sorted_[k] = boxes[order_[k]];
    for (uint32_t k = 0; k < n; ++k) {
        const engine::Bounds a = sorted_[k];
        for (uint32_t m = k + 1; m < n && sorted_[m].min.x < a.max.x; ++m) {
            // Without branches: the outcome of each axis is unpredictable.
            const engine::Bounds& b = sorted_[m];
            const bool overlap = (a.min.x < b.max.x) & (a.min.y < b.max.y) & (b.min.y < a.max.y) &
                                 (a.min.z < b.max.z) & (b.min.z < a.max.z);
            if (!overlap) continue;
            const uint32_t i = order_[k], j = order_[m];
            pairs.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
}

}  // namespace bench
