#pragma once

#include <algorithm>
#include <vector>

#include "support/SplitMix.h"

namespace testing_support {

// A square of the scenes' grids, on the water's x-z plane.
struct Cell {
    int x, z;
    bool operator==(const Cell&) const = default;
};

// A connected blob grown from `cells` by random steps to free neighbours until it has `count`.
inline std::vector<Cell> GrowBlob(std::vector<Cell> cells, int count, SplitMix& rng) {
    static constexpr Cell kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (static_cast<int>(cells.size()) < count) {
        const Cell from = cells[rng.Next() % cells.size()];
        const Cell step = kSteps[rng.Next() % 4];
        const Cell c{from.x + step.x, from.z + step.z};
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
    return cells;
}

}  // namespace testing_support
