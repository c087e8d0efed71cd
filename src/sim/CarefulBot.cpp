/*
 * Steers as GreedyBot does until it decides to charge, then heads for the boss. The decision is
 * kept in charging_ and holds until StageStarted clears it. Even then GreedyBot steers while a
 * fight is on, or when the boss or the bot's own tiles are absent from the view.
 */
#include "sim/CarefulBot.h"

#include <limits>

namespace sim {

using engine::Vec2;
using engine::Vec3;

void CarefulBot::StageStarted() {
    GreedyBot::StageStarted();
    bossSince_ = -1.0;
    charging_ = false;
}

bool CarefulBot::Attacks(const SimView::Group& group, float ownStrength) const {
    return Beatable(group, ownStrength) || (group.boss && charging_);
}

Vec2 CarefulBot::Steer(const SimView& view, double seconds) {
    const SimView::Group* boss = nullptr;
    for (const SimView::Group& g : view.groups)
        if (g.boss) boss = &g;
    // Negative means not seen yet, so only the first sighting sets the time. A boss first seen at
    // 12 s is charged at 52 s at the latest.
    if (boss && bossSince_ < 0.0) bossSince_ = seconds;
    if (boss && !charging_)
        charging_ = Beatable(*boss, view.ownStrength) || seconds - bossSince_ >= kPatience;
    if (!charging_ || !boss || view.fighting || view.ownTiles.empty()) {
        // A charge decided after this call starts with the next Steer; this one still returns the
        // greedy course.
        const Vec2 course = GreedyBot::Steer(view, seconds);
        // Nothing left to gather while the boss waits: waiting longer wins nothing.
        if (boss && !charging_ && !view.fighting && !FoundTarget()) charging_ = true;
        return course;
    }
    // Straight at the boss's nearest tile.
    Vec2 best{0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    for (const Vec3& own : view.ownTiles)
        for (const Vec3& t : boss->tiles) {
            const Vec2 d{t.x - own.x, t.z - own.z};
            const float length = glm::length(d);
            if (length < bestDistance) {
                bestDistance = length;
                best = d;
            }
        }
    // Dividing by the length gives a unit direction: an offset of (3, 4) becomes (0.6, 0.8).
    // Almost touching tiles would divide by nearly zero, and a boss without tiles leaves the
    // maximum in place; both give no steering.
    return bestDistance > 1e-4f && bestDistance < std::numeric_limits<float>::max()
               ? best / bestDistance
               : Vec2{0.0f};
}

}  // namespace sim
