#pragma once

#include "sim/Bot.h"

namespace sim {

// Never touches the joystick: the weakest baseline, to see what a stage does to a player who
// only waits.
class IdleBot final : public Bot {
  public:
    const char* Name() const override { return "idle"; }
    engine::Vec2 Steer(const SimView& view, double seconds) override;
};

}  // namespace sim
