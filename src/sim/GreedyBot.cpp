/*
 * Turns a view of the stage into a joystick direction for each call of Steer, blending flight from
 * stronger enemy groups with a pull towards the nearest acceptable target. Threats are worked out
 * first, because they also rule out targets that lie close to them. The chosen target goes through
 * Track, which remembers progress between calls and puts a target that gets no nearer on a timed
 * avoid list that the next search consults. StageStarted has to clear that memory, since positions
 * from one stage mean nothing in the next.
 */
#include "sim/GreedyBot.h"

#include <algorithm>
#include <limits>

#include "levels/PlayArea.h"

namespace sim {

using engine::Vec2;
using engine::Vec3;

namespace {

// The own tile nearest to `p` and its distance over the water.
std::pair<Vec3, float> Nearest(const std::vector<Vec3>& own, const Vec3& p) {
    // With no own tiles the result is the origin at the largest float distance, so callers
    // comparing distances never take it for a near one.
    Vec3 best{0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    for (const Vec3& t : own) {
        const float d = glm::length(Vec2{p.x - t.x, p.z - t.z});
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return {best, bestDistance};
}

// `at` receives the group's tile closest to any own tile and may be null; for a group without
// tiles it stays untouched and the distance stays at the float maximum.
float GroupDistance(const std::vector<Vec3>& own, const SimView::Group& group, Vec3* at) {
    float best = std::numeric_limits<float>::max();
    for (const Vec3& t : group.tiles) {
        const float d = Nearest(own, t).second;
        if (d < best) {
            best = d;
            if (at) *at = t;
        }
    }
    return best;
}

// The ground direction of `v` with length 1: world z becomes the y of the result. Vectors too
// short to normalise give zero instead of a division by almost nothing.
Vec2 Flat(const Vec3& v) {
    const Vec2 f{v.x, v.z};
    const float length = glm::length(f);
    return length > 1e-4f ? f / length : Vec2{0.0f};
}

// A size of zero or less means the area has no bounds, so every point counts as inside.
bool InsideArea(const Vec3& p, float size) {
    return size <= 0.0f || !PlayArea::Outside(p, size);
}

}  // namespace

// The comparison is strict: against a group of strength 10 the bot needs more than 13. A group
// without units is beatable at any strength.
bool GreedyBot::Beatable(const SimView::Group& group, float ownStrength) {
    return group.units == 0 || ownStrength > group.strength * kMargin;
}

void GreedyBot::StageStarted() {
    hasTarget_ = false;
    avoided_.clear();
}

bool GreedyBot::IsAvoided(const Vec3& p, double seconds) const {
    for (const Avoided& a : avoided_)
        if (a.until > seconds && glm::length(a.at - p) < 1.5f) return true;
    return false;
}

// Watches whether the bot gets closer to its target. The timer restarts only on a gain of more
// than 2 over the best distance so far: from 10, reaching 8.5 does not count but 7.9 does. Without
// such a gain for kStuckAfter seconds the position is avoided for kForgetFor seconds; Steer still
// heads there in this call and skips it from the next one.
void GreedyBot::Track(const Vec3& target, float distance, double seconds) {
    if (!hasTarget_ || glm::length(target - target_) > 1.0f) {
        hasTarget_ = true;
        target_ = target;
        bestDistance_ = distance;
        since_ = seconds;
        return;
    }
    target_ = target;  // a drifting target stays the same one
    if (distance < bestDistance_ - 2.0f) {
        bestDistance_ = distance;
        since_ = seconds;
    } else if (seconds - since_ > kStuckAfter) {
        avoided_.push_back({target, seconds + kForgetFor});
        hasTarget_ = false;
    }
}

Vec2 GreedyBot::Steer(const SimView& view, double seconds) {
    foundTarget_ = false;
    if (view.fighting || view.ownTiles.empty()) return Vec2{0.0f};
    std::erase_if(avoided_, [seconds](const Avoided& a) { return a.until <= seconds; });

    // Away from every stronger group close by, harder the closer it is.
    Vec2 away{0.0f};
    std::vector<const SimView::Group*> threats;
    for (const SimView::Group& g : view.groups) {
        if (!g.enemy || Attacks(g, view.ownStrength)) continue;
        threats.push_back(&g);
        Vec3 at{0.0f};
        const float d = GroupDistance(view.ownTiles, g, &at);
        // The push grows linearly from 0 at kDanger to 1 at contact; a group 3 away weighs (9 - 3)
        // / 9, about 0.67.
        if (d < kDanger)
            away += Flat(Nearest(view.ownTiles, at).first - at) * (kDanger - d) / kDanger;
    }
    // Fleeing into the edge of the play area is being cornered: turn along it instead.
    if (glm::length(away) > 1e-4f && view.areaSize > 0.0f) {
        const Vec3 here = view.ownTiles.front();
        const float low = PlayArea::Low(view.areaSize) + kEdge;
        const float high = PlayArea::High(view.areaSize) - kEdge;
        // The push inwards starts kEdge before the border and grows towards it: 1 inside the low
        // edge gives (4 - 1) / 4 = 0.75.
        if (here.x < low) away.x += (low - here.x) / kEdge;
        if (here.x > high) away.x -= (here.x - high) / kEdge;
        if (here.z < low) away.y += (low - here.z) / kEdge;
        if (here.z > high) away.y -= (here.z - high) / kEdge;
    }
    // Loot within 6.75 of a threat's tile is left alone, a little less than the distance at which
    // the bot starts to flee.
    auto nearThreat = [&](const Vec3& p) {
        for (const SimView::Group* g : threats)
            for (const Vec3& t : g->tiles)
                if (glm::length(Vec2{p.x - t.x, p.z - t.z}) < kDanger * 0.75f) return true;
        return false;
    };

    Vec3 best{0.0f};
    Vec3 from{0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const Vec3& p) {
        if (!InsideArea(p, view.areaSize) || IsAvoided(p, seconds) || nearThreat(p)) return;
        const auto [own, d] = Nearest(view.ownTiles, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
            from = own;
        }
    };
    for (const Vec3& p : view.freeTiles) consider(p);
    for (const Vec3& p : view.freeUnits) consider(p);
    for (const Vec3& p : view.chests) consider(p);
    for (const SimView::Group& g : view.groups) {
        if (g.enemy && !Attacks(g, view.ownStrength)) continue;
        for (const Vec3& t : g.tiles) consider(t);
    }

    // Flight counts double against a target pull of length 1, so a lone threat at half of kDanger
    // just balances an opposite target and a closer one wins.
    Vec2 direction = away * 2.0f;
    if (bestDistance < std::numeric_limits<float>::max()) {
        foundTarget_ = true;
        Track(best, bestDistance, seconds);
        direction += Flat(best - from);
    } else if (glm::length(away) < 1e-4f) {
        // Nothing worth having in reach: wait near the middle, where the boss is met.
        const Vec3 centre{-1.0f, 0.0f, -1.0f};
        const Vec3 here = view.ownTiles.front();
        if (glm::length(centre - here) > 4.0f) direction = Flat(centre - here) * 0.5f;
    }
    const float length = glm::length(direction);
    // Only longer vectors are cut to length 1; shorter ones stay, which keeps the half-speed walk
    // to the middle slow.
    return length > 1.0f ? direction / length : direction;
}

}  // namespace sim
