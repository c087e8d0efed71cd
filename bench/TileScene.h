#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace bench {

// A busy stage for the contact benchmarks: island groups of adjacent tiles and free tiles on a
// square area. About 70 % of the tiles rest, as free tiles and idle groups do; the others
// drift at speeds and headings of their own and bounce off the edges of the area, so that they
// leave their neighbourhoods at different steps. Every box is a tile's trigger volume, a
// little larger than the tile so that neighbours in a group overlap. The same seed gives the
// same boxes step by step, so contenders can be checked against each other.
class TileScene {
  public:
    static constexpr float kSpacing = 2.0f;       // tiles of a group sit on this grid
    static constexpr float kTrigger = 2.2f;       // x and z size of every box
    static constexpr float kHeight = 1.0f;        // y size; every box sits on the water, y 0..1
    static constexpr float kAreaPerTile = 12.0f;  // square area side = sqrt(tiles * this)
    static constexpr float kFreeShare = 0.25f;    // share of tiles that float alone
    static constexpr int kMinGroup = 3, kMaxGroup = 12;
    static constexpr float kRestingShare = 0.7f;                // share of tiles that do not move
    static constexpr float kMinSpeed = 1.0f, kMaxSpeed = 8.0f;  // units per second
    static constexpr float kStep = 0.02f;                       // the engine's fixed step

    TileScene(uint32_t tiles, uint64_t seed);

    // Moves every group by one fixed step and rebuilds the boxes.
    void Advance();

    std::span<const engine::Bounds> Boxes() const { return boxes_; }
    float Side() const { return side_; }
    size_t GroupCount() const { return groups_.size(); }
    // The share of boxes that do not move.
    float RestingShare() const;

  private:
    struct Group {
        engine::Vec2 origin;    // x-z of the group's lower corner
        engine::Vec2 velocity;  // x-z
        engine::Vec2 extent;    // x-z size of the group's boxes together
        uint32_t first, count;  // its tiles in offsets_ and boxes_
    };
    void Place();

    float side_;
    std::vector<Group> groups_;
    std::vector<engine::Vec2> offsets_;  // each box's lower x-z corner from its group's origin
    std::vector<engine::Bounds> boxes_;
};

}  // namespace bench
