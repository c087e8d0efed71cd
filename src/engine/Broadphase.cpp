#include "engine/Broadphase.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AllPairsBroadphase::FindPairs(std::span<const Bounds> boxes,
                                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const auto n = static_cast<uint32_t>(boxes.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (boxes[i].Overlaps(boxes[j])) pairs.emplace_back(i, j);
}

void GridBroadphase::FindPairs(std::span<const Bounds> boxes,
                               std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const auto n = static_cast<uint32_t>(boxes.size());
    if (n < 2) return;

    // Cell size: twice the mean box extent, so that a typical box covers one to four cells.
    float lo[2] = {boxes[0].min.x, boxes[0].min.z};
    float hi[2] = {boxes[0].max.x, boxes[0].max.z};
    double extent = 0.0;
    for (const Bounds& b : boxes) {
        lo[0] = std::min(lo[0], b.min.x);
        lo[1] = std::min(lo[1], b.min.z);
        hi[0] = std::max(hi[0], b.max.x);
        hi[1] = std::max(hi[1], b.max.z);
        extent += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    }
    if (!std::isfinite(lo[0] + lo[1] + hi[0] + hi[1])) return;
    float cell = std::max(static_cast<float>(2.0 * extent / n), 1e-3f);
    // Keep the grid at most about 4 cells per box: a few far-away boxes must not blow it up.
    auto columns = [&](int axis) {
        return static_cast<int64_t>(std::floor((hi[axis] - lo[axis]) / cell)) + 1;
    };
    while (columns(0) * columns(1) > 4 * static_cast<int64_t>(n) + 16) cell *= 2.0f;
    const auto nx = static_cast<int32_t>(columns(0));
    const auto nz = static_cast<int32_t>(columns(1));
    const float inv = 1.0f / cell;
    auto cellOf = [&](float v, int axis, int32_t count) {
        const auto c = static_cast<int32_t>(std::floor((v - lo[axis]) * inv));
        return std::clamp(c, 0, count - 1);
    };

    // Counting sort of (cell, box) entries: no per-step allocation once the buffers have grown.
    ranges_.resize(size_t{n} * 4);
    cellStart_.assign(static_cast<size_t>(nx) * nz + 1, 0);
    for (uint32_t i = 0; i < n; ++i) {
        int32_t* r = &ranges_[size_t{i} * 4];
        r[0] = cellOf(boxes[i].min.x, 0, nx);
        r[1] = cellOf(boxes[i].min.z, 1, nz);
        r[2] = cellOf(boxes[i].max.x, 0, nx);
        r[3] = cellOf(boxes[i].max.z, 1, nz);
        for (int32_t z = r[1]; z <= r[3]; ++z)
            for (int32_t x = r[0]; x <= r[2]; ++x)
                ++cellStart_[static_cast<size_t>(z) * nx + x + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(cellStart_.back());
    std::vector<uint32_t>& fill = fill_;
    fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t* r = &ranges_[size_t{i} * 4];
        for (int32_t z = r[1]; z <= r[3]; ++z)
            for (int32_t x = r[0]; x <= r[2]; ++x)
                cellItems_[fill[static_cast<size_t>(z) * nx + x]++] = i;
    }

    // A pair shares several cells when both boxes span them; report it only from the cell
    // that holds the lower corner of their common area.
    for (int32_t z = 0; z < nz; ++z) {
        for (int32_t x = 0; x < nx; ++x) {
            const size_t c = static_cast<size_t>(z) * nx + x;
            const uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
            for (uint32_t a = begin; a < end; ++a) {
                const uint32_t i = cellItems_[a];
                const int32_t* ri = &ranges_[size_t{i} * 4];
                for (uint32_t b = a + 1; b < end; ++b) {
                    const uint32_t j = cellItems_[b];
                    const int32_t* rj = &ranges_[size_t{j} * 4];
                    if (std::max(ri[0], rj[0]) != x || std::max(ri[1], rj[1]) != z) continue;
                    if (!boxes[i].Overlaps(boxes[j])) continue;
                    pairs.emplace_back(std::min(i, j), std::max(i, j));
                }
            }
        }
    }
}

}  // namespace engine
