#pragma once

#include "sim/GreedyBot.h"

namespace sim {

// Plays as a sensible new player: gathers and fights what it can beat as the greedy bot does,
// keeps away from stronger groups, and takes the boss on once it can win, once there is
// nothing left to gather, or once the boss has waited long enough: it never sits out a stage.
class CarefulBot final : public GreedyBot {
  public:
    // Game seconds the bot keeps gathering after the boss comes before it fights it anyway.
    static constexpr double kPatience = 40.0;

    const char* Name() const override { return "careful"; }
    void StageStarted() override;
    engine::Vec2 Steer(const SimView& view, double seconds) override;

    // Whether the bot has made up its mind to fight the boss.
    bool ChargingBoss() const { return charging_; }

  protected:
    bool Attacks(const SimView::Group& group, float ownStrength) const override;

  private:
    double bossSince_ = -1.0;  // when the boss was first seen, -1 before
    bool charging_ = false;
};

}  // namespace sim
