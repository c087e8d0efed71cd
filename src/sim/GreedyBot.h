#pragma once

#include <vector>

#include "sim/Bot.h"

namespace sim {

// Steers to the nearest free tile, soldier, chest or beatable group; attacks groups it
// outguns, keeps away from those it does not (the boss too, until it is strong enough).
class GreedyBot : public Bot {
  public:
    // How far ahead a group must be to attack: battles are close to a coin toss near 1.
    static constexpr float kMargin = 1.3f;
    // Within this distance of a stronger group's tiles the bot turns away.
    static constexpr float kDanger = 9.0f;
    // Closer than this to the play area's edge, a fleeing bot is pushed back in.
    static constexpr float kEdge = 4.0f;
    // A target not come closer by a tile in this long is given up for a while.
    static constexpr double kStuckAfter = 6.0;
    static constexpr double kForgetFor = 15.0;

    const char* Name() const override { return "greedy"; }
    void StageStarted() override;
    engine::Vec2 Steer(const SimView& view, double seconds) override;

    static bool Beatable(const SimView::Group& group, float ownStrength);

  protected:
    // Whether the bot goes for `group` rather than keeping away from it.
    virtual bool Attacks(const SimView::Group& group, float ownStrength) const {
        return Beatable(group, ownStrength);
    }
    // The last Steer found something worth steering to.
    bool FoundTarget() const { return foundTarget_; }

  private:
    struct Avoided {
        engine::Vec3 at;
        double until;
    };
    bool IsAvoided(const engine::Vec3& p, double seconds) const;
    void Track(const engine::Vec3& target, float distance, double seconds);

    engine::Vec3 target_{0.0f};
    bool hasTarget_ = false;
    float bestDistance_ = 0.0f;
    double since_ = 0.0;
    std::vector<Avoided> avoided_;
    bool foundTarget_ = false;
};

}  // namespace sim
