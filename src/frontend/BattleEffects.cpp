#include "frontend/BattleEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/look/Effects.h"

namespace frontend {

using engine::Vec3;

namespace {
const engine::Color kMuzzle{1.0f, 0.86f, 0.35f, 1.0f};
const engine::Color kTracer{1.0f, 0.9f, 0.45f, 1.0f};
const engine::Color kHit{1.0f, 1.0f, 1.0f, 1.0f};

engine::Mat4 Ball(const Vec3& at, float size) {
    return glm::scale(glm::translate(engine::Mat4{1.0f}, at), Vec3{size});
}

// A unit box stretched from `a` to `b`, `thickness` across.
engine::Mat4 Beam(const Vec3& a, const Vec3& b, float thickness) {
    const Vec3 d = b - a;
    const float length = glm::length(d);
    const Vec3 z = length > 1e-5f ? d / length : Vec3{0, 0, 1};
    const Vec3 helper = std::abs(z.y) < 0.95f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 x = glm::normalize(glm::cross(helper, z));
    const Vec3 y = glm::cross(z, x);
    engine::Mat4 m{1.0f};
    m[0] = glm::vec4{x * thickness, 0.0f};
    m[1] = glm::vec4{y * thickness, 0.0f};
    m[2] = glm::vec4{z * length, 0.0f};
    m[3] = glm::vec4{(a + b) * 0.5f, 1.0f};
    return m;
}

engine::Color Faded(engine::Color c, float alpha) {
    c.a = std::clamp(alpha, 0.0f, 1.0f);
    return c;
}
}  // namespace

const std::vector<EffectInstance>& BattleEffects::Build(double now) {
    out_.clear();
    // Events from after `now` belong to a clock that has since started again: not drawn.
    engine::Effects::ForEachShot([&](const engine::ShotEffect& s) {
        const double age = now - s.at;
        if (age >= 0.0 && age < kShotSeconds) AddShot(s.from, s.to, age);
    });
    engine::Effects::ForEachFall([&](const engine::FallEffect& f) {
        const double age = now - f.at;
        if (age >= 0.0 && age < kFallSeconds) AddFall(f, age);
    });
    return out_;
}

void BattleEffects::AddShot(const Vec3& from, const Vec3& to, double age) {
    const auto life = static_cast<float>(age / kShotSeconds);
    // The muzzle flash: about a head across at once, then shrinking.
    out_.push_back({engine::MeshKind::Sphere, Ball(from, 0.24f * (1.0f - life) + 0.06f),
                    Faded(kMuzzle, 1.0f - life * 0.6f), true});
    const float travel = std::min(static_cast<float>(age / kTravelSeconds), 1.0f);
    const Vec3 head = from + (to - from) * travel;
    // The tracer: a streak at most a unit and a half long running to the target.
    const float span = glm::length(to - from);
    const Vec3 tail =
        span > 1.5f ? head - (to - from) / span * 1.5f * std::min(travel * 2.0f, 1.0f) : from;
    out_.push_back({engine::MeshKind::Box,
                    Beam(travel < 1.0f ? tail : from + (to - from) * 0.6f, head, 0.08f),
                    Faded(kTracer, travel < 1.0f ? 1.0f : 0.5f), true});
    if (age >= kTravelSeconds) {
        // The hit: a white burst on the target, fading.
        const auto hit =
            static_cast<float>((age - kTravelSeconds) / (kShotSeconds - kTravelSeconds));
        out_.push_back({engine::MeshKind::Sphere, Ball(to, 0.4f + 0.2f * hit),
                        Faded(kHit, 0.9f - hit * 0.7f), true});
    }
}

void BattleEffects::AddFall(const engine::FallEffect& f, double age) {
    const auto t = static_cast<float>(age);
    // It topples faster and faster until it lies flat, lies a moment, then sinks and fades.
    const float tip = std::min(t / 0.35f, 1.0f);
    const float angle = 0.5f * std::numbers::pi_v<float> * tip * tip;
    const float sink = std::max(0.0f, t - 0.7f) * 1.6f;
    const float alpha = t < 0.8f ? 1.0f : 1.0f - (t - 0.8f) / 0.4f;
    const engine::Mat4 turn = glm::translate(engine::Mat4{1.0f}, f.pivot - Vec3{0, sink, 0}) *
                              glm::rotate(engine::Mat4{1.0f}, angle, f.axis) *
                              glm::translate(engine::Mat4{1.0f}, -f.pivot);
    out_.push_back({engine::MeshKind::Figure, turn * f.body, Faded(f.skin, alpha), false});
    out_.push_back({engine::MeshKind::Sphere, turn * f.head, Faded(f.skin, alpha), false});
}

float VolleyCue::Take(double now) {
    if (now < seen_) seen_ = played_ = -1.0;  // the clock started again
    int shots = 0;
    engine::Effects::ForEachShot([&](const engine::ShotEffect& s) {
        if (s.at > seen_ && s.at <= now) ++shots;
    });
    seen_ = now;
    if (shots == 0 || (played_ >= 0.0 && now - played_ < kGapSeconds)) return 0.0f;
    played_ = now;
    return std::min(0.2f + 0.03f * static_cast<float>(shots), 0.4f);
}

}  // namespace frontend
