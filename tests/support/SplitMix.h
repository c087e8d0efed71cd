#pragma once

#include <cstdint>

namespace testing_support {

// Our own generator and mapping, so that the scenes are the same with any standard library.
class SplitMix {
  public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    int Range(int lo, int hi) {  // lo..hi, both included
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }

  private:
    uint64_t state_;
};

}  // namespace testing_support
