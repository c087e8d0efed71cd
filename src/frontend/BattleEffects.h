#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/look/Effects.h"
#include "engine/look/MeshRenderer.h"

namespace frontend {

// One more thing for the scene renderer to draw this frame. A glowing one is drawn unlit,
// after the scene and without writing depth, so that a flash never hides what is behind it.
struct EffectInstance {
    engine::MeshKind mesh = engine::MeshKind::Sphere;
    engine::Mat4 model{1.0f};
    engine::Color color{};
    bool glow = false;
};

// The look of a battle, from the shots and deaths the game tells engine::Effects of: a muzzle
// flash and a tracer for each shot, a flash where it lands, and a dead soldier falling over
// and sinking away. All of it follows game time, so a paused game holds it still.
class BattleEffects {
  public:
    static constexpr double kShotSeconds = 0.09;    // flash, tracer and hit, all told
    static constexpr double kTravelSeconds = 0.04;  // the tracer reaches its target
    static constexpr double kFallSeconds = 1.2;

    // The instances to draw at game time `now`; the list keeps its storage between frames.
    const std::vector<EffectInstance>& Build(double now);

  private:
    void AddShot(const engine::Vec3& from, const engine::Vec3& to, double age);
    void AddFall(const engine::FallEffect& fall, double age);
    std::vector<EffectInstance> out_;
};

// When to play the volley sound: once for all the shots that came in since the last look,
// however many soldiers fired, and at most once every kGapSeconds.
class VolleyCue {
  public:
    static constexpr double kGapSeconds = 0.09;
    // The volume for a volley at game time `now` (a few shooters quieter than many), or 0 for
    // none.
    float Take(double now);

  private:
    double seen_ = -1.0;    // shots up to this moment are counted
    double played_ = -1.0;  // the last volley's moment
};

}  // namespace frontend
