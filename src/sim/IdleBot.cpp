/*
 * Answers each call with a zero direction, whatever the view holds.
 */
#include "sim/IdleBot.h"

namespace sim {

engine::Vec2 IdleBot::Steer(const SimView&, double) {
    return engine::Vec2{0.0f};
}

}  // namespace sim
