/*
 * Answers percentile queries by sorting a copy of the recorded times, so each query costs a sort
 * and leaves the samples in order of arrival.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace frontend {

double FrameStats::Percentile(double p) const {
    if (samples_.empty()) return 0.0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // With 10 samples p = 99 gives ceil(9.9) = 10, hence index 9; p = 0 gives rank 0 and takes the
    // smallest.
    const double rank =
        std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace frontend
