#include "engine/Broadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/Handle.h"

namespace engine {

void AllPairsBroadphase::FindPairs(std::span<const Bounds> boxes,
                                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const auto n = static_cast<uint32_t>(boxes.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (boxes[i].Overlaps(boxes[j])) pairs.emplace_back(i, j);
}

// A pair shares several cells when both boxes span them; report it only from the cell that
// holds the lower corner of their common area, the one that is in the first column of one of
// the boxes and in the first row of one of them. The test has no branches: each candidate is
// written to the scratch and kept by advancing the count, and the scratch is moved to `pairs`
// whenever the next box's candidates might not fit. With a filter, the candidates it does not
// want are passed over first: in a crowd of one layer that is nearly all of them.
template <bool Filtered>
void GridBroadphase::TestCells(std::span<const Bounds> boxes, const PairFilter& filter,
                               size_t cells, uint32_t crowd,
                               std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const uint32_t* items = cellItems_.data();
    const size_t chunk = std::max<size_t>(4096, crowd);
    if (found_.size() < chunk) found_.resize(chunk);
    std::pair<uint32_t, uint32_t>* out = found_.data();
    size_t kept = 0;
    for (size_t c = 0; c < cells; ++c) {
        const uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
        if constexpr (Filtered) {
            // A cell whose boxes are all of layers that ignore one another is passed over:
            // the inside of a group of one side.
            uint64_t present = 0;
            for (uint32_t a = begin; a < end; ++a)
                present |= uint64_t{1} << filter.layers[items[a] >> 2];
            bool wanted = false;
            for (uint64_t rest = present; rest != 0 && !wanted; rest &= rest - 1)
                wanted = (present & ~(*filter.ignores)[std::countr_zero(rest)]) != 0;
            if (!wanted) continue;
        }
        for (uint32_t a = begin; a + 1 < end; ++a) {
            if (kept + (end - a) > chunk) {
                pairs.insert(pairs.end(), out, out + kept);
                kept = 0;
            }
            const uint32_t ea = items[a], i = ea >> 2;
            const Bounds bi = boxes[i];
            uint64_t ignored = 0;
            if constexpr (Filtered) ignored = (*filter.ignores)[filter.layers[i]];
            for (uint32_t b = a + 1; b < end; ++b) {
                const uint32_t eb = items[b], j = eb >> 2;
                if constexpr (Filtered) {
                    if ((ignored >> filter.layers[j]) & 1u) continue;
                }
                const Bounds& bj = boxes[j];
                const bool keep = (((ea | eb) & 3u) == 3u) & (bi.min.x < bj.max.x) &
                                  (bj.min.x < bi.max.x) & (bi.min.y < bj.max.y) &
                                  (bj.min.y < bi.max.y) & (bi.min.z < bj.max.z) &
                                  (bj.min.z < bi.max.z);
                out[kept] = {std::min(i, j), std::max(i, j)};
                kept += keep;
            }
        }
    }
    pairs.insert(pairs.end(), out, out + kept);
}

void GridBroadphase::FindFilteredPairs(std::span<const Bounds> boxes, const PairFilter& filter,
                                       std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    // Keeps cell counts in 32 bits, with room for two flags below a box index.
    if (boxes.size() >= size_t{1} << 28) Fatal("GridBroadphase: too many boxes");
    const auto n = static_cast<uint32_t>(boxes.size());
    if (n < 2) return;

    // Boxes with a NaN, infinite or absurdly far x-z coordinate, or inside out, would break
    // the grid's arithmetic; they are rare (a game bug) and are tested against every box.
    constexpr float kFar = 1e18f;
    auto fits = [](const Bounds& b) {
        return std::abs(b.min.x) <= kFar && std::abs(b.min.z) <= kFar &&
               std::abs(b.max.x) <= kFar && std::abs(b.max.z) <= kFar && b.min.x <= b.max.x &&
               b.min.z <= b.max.z;
    };
    misfits_.clear();

    // Cell size: twice the mean box extent, so that a typical box covers one to four cells.
    float lo[2] = {kFar, kFar};
    float hi[2] = {-kFar, -kFar};
    double extent = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        const Bounds& b = boxes[i];
        if (!fits(b)) {
            misfits_.push_back(i);
            continue;
        }
        lo[0] = std::min(lo[0], b.min.x);
        lo[1] = std::min(lo[1], b.min.z);
        hi[0] = std::max(hi[0], b.max.x);
        hi[1] = std::max(hi[1], b.max.z);
        extent += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    }
    const auto gridded = n - static_cast<uint32_t>(misfits_.size());
    float cell = std::max(static_cast<float>(2.0 * extent / std::max(gridded, 1u)), 1e-3f);
    // Keep the grid at most about 4 cells per box: a few far-away boxes must not blow it up.
    auto columns = [&](int axis) {
        return std::max(std::floor((double{hi[axis]} - lo[axis]) / cell), 0.0) + 1.0;
    };
    while (columns(0) * columns(1) > 4.0 * gridded + 16.0) cell *= 2.0f;
    const auto nx = static_cast<int32_t>(columns(0));
    const auto nz = static_cast<int32_t>(columns(1));
    const float inv = 1.0f / cell;
    // Truncation is floor here, as v >= lo.
    auto cellOf = [&](float v, int axis, int32_t count) {
        return std::min(static_cast<int32_t>((v - lo[axis]) * inv), count - 1);
    };

    // Counting sort of (cell, box) entries: no per-step allocation once the buffers have grown.
    // An entry is the box index shifted left by two, with bit 0 set when the cell is in the
    // box's first column and bit 1 when it is in its first row. Most boxes cover at most 2 x 2
    // cells; those are counted and filled without branches, which would mispredict on every box.
    const size_t cells = static_cast<size_t>(nx) * nz;
    ranges_.resize(size_t{n} * 4);
    cellStart_.assign(cells + 1, 0);
    uint32_t* count = cellStart_.data() + 1;
    for (uint32_t i = 0; i < n; ++i) {
        int32_t* r = &ranges_[size_t{i} * 4];
        if (!fits(boxes[i])) {
            r[0] = -1;
            continue;
        }
        r[0] = cellOf(boxes[i].min.x, 0, nx);
        r[1] = cellOf(boxes[i].min.z, 1, nz);
        r[2] = cellOf(boxes[i].max.x, 0, nx);
        r[3] = cellOf(boxes[i].max.z, 1, nz);
        const auto dx = static_cast<uint32_t>(r[2] - r[0]), dz = static_cast<uint32_t>(r[3] - r[1]);
        const size_t c = static_cast<size_t>(r[1]) * nx + r[0];
        if ((dx | dz) <= 1) {
            ++count[c];
            count[c + dx] += dx;
            count[c + dz * nx] += dz;
            count[c + dx + dz * nx] += dx & dz;
        } else {
            for (int32_t z = r[1]; z <= r[3]; ++z)
                for (int32_t x = r[0]; x <= r[2]; ++x) ++count[static_cast<size_t>(z) * nx + x];
        }
    }
    uint32_t crowd = 0;  // the most entries in one cell
    for (size_t c = 0; c < cells; ++c) {
        crowd = std::max(crowd, cellStart_[c + 1]);
        cellStart_[c + 1] += cellStart_[c];
    }
    // One slot past the entries takes the writes for cells a box does not cover.
    const uint32_t sink = cellStart_.back();
    cellItems_.resize(size_t{sink} + 1);
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    uint32_t* fill = fill_.data();
    uint32_t* items = cellItems_.data();
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t* r = &ranges_[size_t{i} * 4];
        if (r[0] < 0) continue;
        const auto dx = static_cast<uint32_t>(r[2] - r[0]), dz = static_cast<uint32_t>(r[3] - r[1]);
        const size_t c = static_cast<size_t>(r[1]) * nx + r[0];
        if ((dx | dz) <= 1) {
            auto put = [&](size_t cc, uint32_t entry, uint32_t covered) {
                const uint32_t mask = 0u - covered;
                items[(fill[cc] & mask) | (sink & ~mask)] = entry;
                fill[cc] += covered;
            };
            items[fill[c]++] = i << 2 | 3u;
            put(c + dx, i << 2 | 2u, dx);
            put(c + dz * nx, i << 2 | 1u, dz);
            put(c + dx + dz * nx, i << 2, dx & dz);
        } else {
            for (int32_t z = r[1]; z <= r[3]; ++z)
                for (int32_t x = r[0]; x <= r[2]; ++x)
                    items[fill[static_cast<size_t>(z) * nx + x]++] =
                        i << 2 | static_cast<uint32_t>(x == r[0]) |
                        static_cast<uint32_t>(z == r[1]) << 1;
        }
    }

    if (filter.Active()) {
        TestCells<true>(boxes, filter, cells, crowd, pairs);
    } else {
        TestCells<false>(boxes, filter, cells, crowd, pairs);
    }

    for (const uint32_t m : misfits_) {
        for (uint32_t k = 0; k < n; ++k) {
            if (k == m || (k < m && ranges_[size_t{k} * 4] < 0)) continue;  // that pair was tested
            if (filter.Active() && filter.Ignores(m, k)) continue;
            if (boxes[m].Overlaps(boxes[k])) pairs.emplace_back(std::min(m, k), std::max(m, k));
        }
    }
}

}  // namespace engine
