#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "sim/SimView.h"

namespace sim {

// A simulated player's hand on the joystick. The screens' buttons are pressed the same way
// for every bot (ScreenPilot); bots differ only in how they steer.
class Bot {
  public:
    virtual ~Bot() = default;
    virtual const char* Name() const = 0;
    // A new stage has started: forget what was learnt about the last one.
    virtual void StageStarted() {}
    // The joystick's direction now: the unit disc, x along the world's x and y along its z.
    virtual engine::Vec2 Steer(const SimView& view, double seconds) = 0;

    // The bot called `name`, or none for an unknown name.
    static std::unique_ptr<Bot> Make(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace sim
