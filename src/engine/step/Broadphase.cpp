#include "engine/step/Broadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Handle.h"

namespace engine {

void AllPairsBroadphase::FindPairs(std::span<const Bounds> boxes,
                                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const auto n = static_cast<uint32_t>(boxes.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (boxes[i].Overlaps(boxes[j])) pairs.emplace_back(i, j);
}

void Broadphase::FindOverlapping(std::span<const Bounds> boxes, uint32_t i,
                                 std::vector<uint32_t>& out) const {
    for (uint32_t j = 0; j < boxes.size(); ++j)
        if (j != i && boxes[i].Overlaps(boxes[j])) out.push_back(j);
}

namespace {

constexpr uint32_t kNotFiled = ~0u;
constexpr uint32_t kMisfit = ~1u;
constexpr uint32_t kSilent = ~2u;  // of a layer that ignores every layer: it meets nothing

// Boxes with a NaN, infinite or absurdly far x-z coordinate, or inside out, would break the
// grid's arithmetic; they are rare (a game bug) and are tested against every box.
bool Fits(const Bounds& b) {
    constexpr float kFar = 1e18f;
    return std::abs(b.min.x) <= kFar && std::abs(b.min.z) <= kFar && std::abs(b.max.x) <= kFar &&
           std::abs(b.max.z) <= kFar && b.min.x <= b.max.x && b.min.z <= b.max.z;
}

// Past this many changed boxes the grid is built anew: each changed box costs a look through
// the grid and a test against every other changed one.
size_t ChangedLimit(size_t boxes) {
    return 16 + boxes / 16;
}

// The column (or row) of coordinate v in cells of 1 / inv units from `lo`, clamped to the
// grid: clamped at 0 first, truncation is floor. Filing and reaching go by this one rule.
int32_t Column(double v, double lo, double inv, int32_t count) {
    return static_cast<int32_t>(std::clamp((v - lo) * inv, 0.0, static_cast<double>(count - 1)));
}

float Extent(const Bounds& b) {
    return std::max(b.max.x - b.min.x, b.max.z - b.min.z);
}

}  // namespace

void GridBroadphase::FindFilteredPairs(std::span<const Bounds> boxes, const PairFilter& filter,
                                       std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    if (boxes.size() >= size_t{1} << 31) Fatal("GridBroadphase: too many boxes");
    if (!FindChanged(boxes, filter)) {
        const size_t first = pairs.size();
        Build(boxes, filter, pairs);
        built_.assign(boxes.begin(), boxes.end());
        builtLayers_.assign(filter.layers.begin(), filter.layers.end());
        builtFiltered_ = filter.Active();
        if (builtFiltered_) builtIgnores_ = *filter.ignores;
        builtPairs_.assign(pairs.begin() + static_cast<ptrdiff_t>(first), pairs.end());
        changed_.assign(boxes.size(), 0);
        changedList_.clear();
        changedList_.reserve(ChangedLimit(boxes.size()));  // so that steps after never allocate
        sweep_.reserve(ChangedLimit(boxes.size()));
        return;
    }
    for (const auto& p : builtPairs_)
        if (!changed_[p.first] && !changed_[p.second]) pairs.push_back(p);
    for (const uint32_t i : changedList_) {
        if (filter.Active()) {
            MeetUnchanged<true>(boxes, filter, i, pairs);
        } else {
            MeetUnchanged<false>(boxes, filter, i, pairs);
        }
    }
    MeetChanged(boxes, filter, pairs);
}

void GridBroadphase::MeetChanged(std::span<const Bounds> boxes, const PairFilter& filter,
                                 std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    auto meet = [&](uint32_t i, uint32_t j) {
        if (filter.Active() && filter.Ignores(i, j)) return;
        if (boxes[i].Overlaps(boxes[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
    };
    // Sorted by their lower x edge, each sound box meets those that start before it ends; a
    // broken one (which would break the sort) meets every other.
    sweep_.clear();
    for (const uint32_t i : changedList_) {
        if (filter.MeetsNothing(i)) continue;
        if (Fits(boxes[i])) {
            sweep_.push_back(i);
        } else {
            for (const uint32_t j : changedList_)
                if (j != i && (Fits(boxes[j]) || j > i)) meet(i, j);
        }
    }
    std::sort(sweep_.begin(), sweep_.end(),
              [&](uint32_t a, uint32_t b) { return boxes[a].min.x < boxes[b].min.x; });
    for (size_t a = 0; a < sweep_.size(); ++a) {
        const float end = boxes[sweep_[a]].max.x;
        for (size_t b = a + 1; b < sweep_.size() && boxes[sweep_[b]].min.x < end; ++b)
            meet(sweep_[a], sweep_[b]);
    }
}

bool GridBroadphase::FindChanged(std::span<const Bounds> boxes, const PairFilter& filter) {
    for (const uint32_t i : changedList_)
        if (i < changed_.size()) changed_[i] = 0;
    changedList_.clear();
    // Boxes added after the last ones (new colliders) count as changed.
    const size_t n = boxes.size(), kept = built_.size();
    if (kept < 2 || n < kept || filter.Active() != builtFiltered_) return false;
    if (filter.Active() && (filter.layers.size() != n || *filter.ignores != builtIgnores_))
        return false;
    const size_t limit = ChangedLimit(n);
    if (n - kept > limit) return false;
    changed_.resize(n, 0);
    // Compared as bits: a box that reads the same is the same box to every test.
    auto differs = [](const void* a, const void* b, size_t bytes) {
        return std::memcmp(a, b, bytes) != 0;
    };
    // Block by block: where a whole block reads the same, none of its boxes is looked at.
    constexpr size_t kBlock = 32;
    for (size_t start = 0; start < kept; start += kBlock) {
        const size_t end = std::min(start + kBlock, kept);
        if (!differs(&boxes[start], &built_[start], (end - start) * sizeof(Bounds)) &&
            (!filter.Active() ||
             !differs(&filter.layers[start], &builtLayers_[start], end - start)))
            continue;
        for (auto i = static_cast<uint32_t>(start); i < end; ++i) {
            if (!differs(&boxes[i], &built_[i], sizeof(Bounds)) &&
                (!filter.Active() || filter.layers[i] == builtLayers_[i]))
                continue;
            if (changedList_.size() == limit) return false;
            changed_[i] = 1;
            changedList_.push_back(i);
        }
    }
    if (changedList_.size() + (n - kept) > limit) return false;
    for (auto i = static_cast<uint32_t>(kept); i < n; ++i) {
        changed_[i] = 1;
        changedList_.push_back(i);
    }
    return true;
}

template <bool Filtered>
void GridBroadphase::MeetUnchanged(std::span<const Bounds> boxes, const PairFilter& filter,
                                   uint32_t i,
                                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) const {
    const Bounds b = boxes[i];
    if (filter.MeetsNothing(i)) return;
    uint64_t ignored = 0;
    if constexpr (Filtered) ignored = (*filter.ignores)[filter.layers[i]];
    auto meet = [&](uint32_t j) {
        if (changed_[j]) return;
        if constexpr (Filtered) {
            if ((ignored >> filter.layers[j]) & 1u) return;
        }
        if (b.Overlaps(boxes[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
    };
    if (!Fits(b)) {
        for (uint32_t j = 0; j < boxes.size(); ++j) meet(j);  // i itself has changed
        return;
    }
    ForEachNear(b, meet);
}

void GridBroadphase::Build(std::span<const Bounds> boxes, const PairFilter& filter,
                           std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    const auto n = static_cast<uint32_t>(boxes.size());
    filedCount_ = n;
    if (n < 2) return;
    misfits_.clear();
    wide_.clear();
    silent_.clear();
    cellOf_.resize(n);
    // Room for the largest grid this many boxes can make (see below) and for every box on any
    // list, so that a grid built again over as many boxes allocates nothing.
    cellStart_.reserve(4 * size_t{n} + 17);
    misfits_.reserve(n);
    wide_.reserve(n);
    silent_.reserve(n);

    // The sound boxes' mean and largest extent, and where their lower corners lie.
    double extentSum = 0.0;
    float largest = 0.0f;
    uint32_t sound = 0;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float lo[2] = {kInf, kInf}, hi[2] = {-kInf, -kInf};
    for (uint32_t i = 0; i < n; ++i) {
        const Bounds& b = boxes[i];
        if (filter.MeetsNothing(i)) {
            cellOf_[i] = kSilent;
            silent_.push_back(i);
            continue;
        }
        if (!Fits(b)) {
            cellOf_[i] = kMisfit;
            misfits_.push_back(i);
            continue;
        }
        cellOf_[i] = kNotFiled;
        ++sound;
        const float e = Extent(b);
        extentSum += e;
        largest = std::max(largest, e);
        lo[0] = std::min(lo[0], b.min.x);
        lo[1] = std::min(lo[1], b.min.z);
        hi[0] = std::max(hi[0], b.min.x);
        hi[1] = std::max(hi[1], b.min.z);
    }

    // Cells as wide as the widest box up to twice the mean extent, with a little to spare for
    // rounding: two filed boxes that overlap then lie in the same or in neighbouring cells,
    // whatever the rounding of their extents and of the cell arithmetic (done in double).
    if (sound == 0) lo[0] = lo[1] = hi[0] = hi[1] = 0.0f;
    const double limit = 2.0 * extentSum / std::max(sound, 1u);
    double widest = largest;
    if (largest > limit) {  // a few much wider boxes: the widest of the others
        widest = 0.0;
        for (uint32_t i = 0; i < n; ++i) {
            if (cellOf_[i] != kNotFiled) continue;
            const double e = Extent(boxes[i]);
            if (e <= limit) widest = std::max(widest, e);
        }
    }
    double cell = std::max(widest * (1.0 + 1e-5), 1e-3);
    // At most about 4 cells per box: a few far-away boxes must not blow the grid up.
    auto columns = [&](int axis) { return std::floor((double{hi[axis]} - lo[axis]) / cell) + 1.0; };
    while (columns(0) * columns(1) > 4.0 * sound + 16.0) cell *= 2.0;
    nx_ = static_cast<int32_t>(columns(0));
    nz_ = static_cast<int32_t>(columns(1));
    loX_ = lo[0];
    loZ_ = lo[1];
    cell_ = cell;
    const double inv = 1.0 / cell;

    // Each box that fits a cell is filed once, by its lower corner: a counting sort by cell.
    const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
    cellStart_.assign(cells + 1, 0);
    uint32_t filed = 0;
    const bool anyWide = largest * (1.0 + 1e-6) > cell;
    for (uint32_t i = 0; i < n; ++i) {
        if (cellOf_[i] != kNotFiled) continue;
        const Bounds& b = boxes[i];
        if (anyWide && Extent(b) * (1.0 + 1e-6) > cell) {
            wide_.push_back(i);
            continue;
        }
        const int32_t x = Column(b.min.x, loX_, inv, nx_);
        const int32_t z = Column(b.min.z, loZ_, inv, nz_);
        const auto c = static_cast<uint32_t>(z * nx_ + x);
        cellOf_[i] = c;
        ++cellStart_[c + 1];
        ++filed;
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(filed);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t c = cellOf_[i];
        if (c < kSilent) cellItems_[cellStart_[c]++] = i;
    }
    // cellStart_[c] is now where cell c ends: shifted back, it is where it starts.
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;

    if (filter.Active()) {
        Collect<true>(boxes, filter, pairs);
    } else {
        Collect<false>(boxes, filter, pairs);
    }

    for (const uint32_t m : misfits_) {
        for (uint32_t k = 0; k < n; ++k) {
            if (k == m || (k < m && cellOf_[k] == kMisfit)) continue;  // that pair was tested
            if (cellOf_[k] == kSilent) continue;
            if (filter.Active() && filter.Ignores(m, k)) continue;
            if (boxes[m].Overlaps(boxes[k])) pairs.emplace_back(std::min(m, k), std::max(m, k));
        }
    }
}

// From one cell before the box's lower corner (a filed box is at most a cell wide) to the cell
// of its upper corner.
void GridBroadphase::Reach(const Bounds& b, int32_t& x0, int32_t& x1, int32_t& z0,
                           int32_t& z1) const {
    const double inv = 1.0 / cell_;
    x0 = Column(double{b.min.x} - cell_, loX_, inv, nx_);
    x1 = Column(b.max.x, loX_, inv, nx_);
    z0 = Column(double{b.min.z} - cell_, loZ_, inv, nz_);
    z1 = Column(b.max.z, loZ_, inv, nz_);
}

void GridBroadphase::FindOverlapping(std::span<const Bounds> boxes, uint32_t i,
                                     std::vector<uint32_t>& out) const {
    const Bounds& b = boxes[i];
    if (filedCount_ < 2 || !Fits(b)) {
        Broadphase::FindOverlapping(boxes, i, out);
        return;
    }
    // The grid holds the boxes as they were built; the changed ones are tested one by one.
    auto test = [&](uint32_t j) {
        if (j != i && !changed_[j] && b.Overlaps(boxes[j])) out.push_back(j);
    };
    ForEachNear(b, test);
    for (const uint32_t j : changedList_)
        if (j != i && b.Overlaps(boxes[j])) out.push_back(j);
}

template <bool Filtered>
void GridBroadphase::Collect(std::span<const Bounds> boxes, const PairFilter& filter,
                             std::vector<std::pair<uint32_t, uint32_t>>& pairs) const {
    const uint32_t* items = cellItems_.data();
    // The pairs of box i with the boxes of items[begin, end).
    auto meet = [&](uint32_t i, uint32_t begin, uint32_t end) {
        const Bounds bi = boxes[i];
        uint64_t ignored = 0;
        if constexpr (Filtered) ignored = (*filter.ignores)[filter.layers[i]];
        for (uint32_t k = begin; k < end; ++k) {
            const uint32_t j = items[k];
            if constexpr (Filtered) {
                if ((ignored >> filter.layers[j]) & 1u) continue;
            }
            if (bi.Overlaps(boxes[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
        }
    };

    // Each box meets the boxes after it in its own cell and those of four neighbours (east,
    // and the three to the north), so that every pair of cells is looked at once. A row's
    // cells are side by side in the list: the own and east cells are one run, the three
    // northern ones another.
    for (int32_t z = 0; z < nz_; ++z) {
        for (int32_t x = 0; x < nx_; ++x) {
            const size_t c = static_cast<size_t>(z) * nx_ + x;
            const uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
            if (begin == end) continue;
            const uint32_t eastEnd = cellStart_[x + 1 < nx_ ? c + 2 : c + 1];
            uint32_t northBegin = 0, northEnd = 0;
            if (z + 1 < nz_) {
                const size_t row = static_cast<size_t>(z + 1) * nx_;
                northBegin = cellStart_[row + static_cast<size_t>(std::max(x - 1, 0))];
                northEnd = cellStart_[row + static_cast<size_t>(std::min(x + 1, nx_ - 1)) + 1];
            }
            for (uint32_t a = begin; a < end; ++a) {
                const uint32_t i = items[a];
                const Bounds bi = boxes[i];
                uint64_t ignored = 0;
                if constexpr (Filtered) ignored = (*filter.ignores)[filter.layers[i]];
                auto run = [&](uint32_t from, uint32_t to) {
                    for (uint32_t k = from; k < to; ++k) {
                        const uint32_t j = items[k];
                        if constexpr (Filtered) {
                            if ((ignored >> filter.layers[j]) & 1u) continue;
                        }
                        if (bi.Overlaps(boxes[j]))
                            pairs.emplace_back(std::min(i, j), std::max(i, j));
                    }
                };
                run(a + 1, eastEnd);
                run(northBegin, northEnd);
            }
        }
    }

    // A wide box looks through the cells that hold a lower corner it may reach.
    for (size_t w = 0; w < wide_.size(); ++w) {
        const uint32_t i = wide_[w];
        const Bounds& b = boxes[i];
        int32_t x0, x1, z0, z1;
        Reach(b, x0, x1, z0, z1);
        for (int32_t z = z0; z <= z1; ++z) {
            const size_t row = static_cast<size_t>(z) * nx_;
            meet(i, cellStart_[row + x0], cellStart_[row + x1 + 1]);
        }
        for (size_t v = w + 1; v < wide_.size(); ++v) {
            const uint32_t j = wide_[v];
            if constexpr (Filtered) {
                if (filter.Ignores(i, j)) continue;
            }
            if (b.Overlaps(boxes[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
}

}  // namespace engine
