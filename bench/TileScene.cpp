/*
 * Lays out groups of tiles from a seeded generator, sets some of them drifting, and turns them
 * into boxes again after each step. The constructor fixes the offsets and velocities and calls
 * Place, so the boxes are valid before the first Advance. From then on Advance changes only group
 * origins and velocity signs, and Place derives the boxes from them. A box keeps its index for the
 * scene's whole life, which lets a pair finder carry state between steps.
 */
#include "TileScene.h"

#include <algorithm>
#include <cmath>

#include "support/Blob.h"
#include "support/SplitMix.h"

namespace bench {

using testing_support::Cell;
using testing_support::GrowBlob;
using testing_support::SplitMix;

TileScene::TileScene(uint32_t tiles, uint64_t seed)
    : side_(std::sqrt(static_cast<float>(tiles) * kAreaPerTile)) {
    SplitMix rng(seed);
    const auto free = static_cast<uint32_t>(static_cast<float>(tiles) * kFreeShare);
    uint32_t placed = 0;
    // Needs at least one cell. Offsets are taken from the lowest x and z cell, so none is negative
    // and the origin is the group's lower corner.
    auto addGroup = [&](const std::vector<Cell>& cells) {
        int minX = cells[0].x, minZ = cells[0].z, maxX = minX, maxZ = minZ;
        for (const Cell& c : cells) {
            minX = std::min(minX, c.x);
            minZ = std::min(minZ, c.z);
            maxX = std::max(maxX, c.x);
            maxZ = std::max(maxZ, c.z);
        }
        Group g;
        g.first = static_cast<uint32_t>(offsets_.size());
        g.count = static_cast<uint32_t>(cells.size());
        for (const Cell& c : cells)
            offsets_.emplace_back(static_cast<float>(c.x - minX) * kSpacing,
                                  static_cast<float>(c.z - minZ) * kSpacing);
        // Cells span centre to centre, so one box width is added: three tiles in a row give 2 *
        // 2.0 + 2.2 = 6.2.
        g.extent = engine::Vec2(static_cast<float>(maxX - minX) * kSpacing + kTrigger,
                                static_cast<float>(maxZ - minZ) * kSpacing + kTrigger);
        g.origin =
            engine::Vec2(rng.Unit() * (side_ - g.extent.x), rng.Unit() * (side_ - g.extent.y));
        g.velocity = engine::Vec2(0.0f);
        groups_.push_back(g);
        placed += g.count;
    };
    while (placed < tiles - free) {
        // The last group takes what is left and may fall below kMinGroup.
        const int size =
            std::min(rng.Range(kMinGroup, kMaxGroup), static_cast<int>(tiles - free - placed));
        addGroup(GrowBlob({{0, 0}}, size, rng));
    }
    while (placed < tiles) addGroup({{0, 0}});
    // Groups in a random order rest until their tiles make up the resting share; the rest move.
    std::vector<size_t> order(groups_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Grown groups were added before the single tiles; unshuffled, they would take the resting
    // share first.
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.Next() % i]);
    uint32_t resting = 0;
    for (const size_t i : order) {
        Group& g = groups_[i];
        // Tested before adding, so the group that crosses the share rests whole: with 1000 tiles,
        // 699 resting plus a group of 12 gives 711.
        if (static_cast<float>(resting) < kRestingShare * static_cast<float>(tiles)) {
            resting += g.count;
            continue;
        }
        const float angle = rng.Unit() * 6.28318530718f;
        const float speed = kMinSpeed + rng.Unit() * (kMaxSpeed - kMinSpeed);
        g.velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * speed;
    }
    boxes_.resize(offsets_.size());
    Place();
}

float TileScene::RestingShare() const {
    uint32_t resting = 0;
    for (const Group& g : groups_)
        if (g.velocity == engine::Vec2(0.0f)) resting += g.count;
    return static_cast<float>(resting) / static_cast<float>(boxes_.size());
}

void TileScene::Advance() {
    for (Group& g : groups_) {
        if (g.velocity == engine::Vec2(0.0f)) continue;
        g.origin += g.velocity * kStep;
        // Bounce off the edges: mirror the overshoot back into the area.
        for (int axis = 0; axis < 2; ++axis) {
            const float hi = side_ - g.extent[axis];
            if (g.origin[axis] < 0.0f) {
                g.origin[axis] = -g.origin[axis];
                g.velocity[axis] = -g.velocity[axis];
            } else if (g.origin[axis] > hi) {
                // With hi at 100, an origin of 100.1 comes back to 99.9.
                g.origin[axis] = 2.0f * hi - g.origin[axis];
                g.velocity[axis] = -g.velocity[axis];
            }
        }
    }
    Place();
}

void TileScene::Place() {
    for (const Group& g : groups_) {
        for (uint32_t i = g.first; i < g.first + g.count; ++i) {
            const engine::Vec2 lo = g.origin + offsets_[i];
            boxes_[i].min = engine::Vec3(lo.x, 0.0f, lo.y);
            boxes_[i].max = engine::Vec3(lo.x + kTrigger, kHeight, lo.y + kTrigger);
        }
    }
}

}  // namespace bench
