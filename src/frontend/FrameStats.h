#pragma once

#include <cstddef>
#include <vector>

namespace frontend {

// Frame times of a run, for the report: median and 99th percentile by nearest rank.
class FrameStats {
  public:
    void Add(double seconds) { samples_.push_back(seconds); }
    size_t Count() const { return samples_.size(); }
    // 0 when there are no samples; p from 0 to 100.
    double Percentile(double p) const;
    double Median() const { return Percentile(50.0); }

  private:
    std::vector<double> samples_;
};

}  // namespace frontend
