#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One key of a curve: the value at a time, and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A value over time through keyframes, cubic Hermite between neighbours.
class Curve {
  public:
    Curve() = default;
    Curve(std::initializer_list<Keyframe> keys);

    // Keeps the keys ordered by time; a key at the time of an existing one replaces it. A key
    // with a time, value or tangent that is not finite is refused with a log line.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // Before the first key the first value, after the last key the last value; 0 when empty.
    float Evaluate(float t) const;

    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), starting and ending with zero slope.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
