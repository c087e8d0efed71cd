/*
 * Holds keyframes sorted by time and interpolates between them. The constructor, Linear and
 * EaseInOut all add their keys through AddKey, which keeps times finite, ordered and distinct;
 * Evaluate relies on this for its binary search and its division by dt.
 */
#include "engine/base/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Curve::Curve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

void Curve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
        !std::isfinite(key.outTangent)) {
        Log::Error("Curve: refused a key that is not finite");
        return;
    }
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        keys_.insert(it, key);
    }
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // The negated test also sends a NaN time to the first key.
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const Keyframe& k) { return x < k.time; });
    // The time lies strictly between the first and last key here, so both neighbours exist.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The Hermite weights at s = 0.5 are 0.5, 0.125, 0.5 and -0.125, so an ease from 0 to 1 passes
    // 0.5 half-way.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time; dt scales them to the segment's 0 to 1 range.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the second key replaces the first, leaving the constant v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

}  // namespace engine
