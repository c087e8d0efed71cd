#pragma once

#include <vector>

#include "frontend/UiLayout.h"

namespace frontend {

// Where the labels over the groups go when groups crowd together. Each block (a group's name
// and score, which move as one) asks for its place over its group; blocks are placed in order
// of rank (lower first: the player's, then the boss's, then the enemies'), and within a rank the
// ones nearest the first block placed (the player's) come first. A block that would overlap one
// already placed moves up above it, and up again while it meets another; one that would have
// to move more than `maxLift` of its own heights is left out, unless its rank is one that is
// always shown (the player's and the boss's labels are never left out).
struct LabelPlacement {
    struct Block {
        PixelRect wanted;  // window pixels, over its group
        int rank = 0;
    };
    struct Placed {
        PixelRect rect;  // where it is drawn; `wanted` moved up
        bool shown = true;
    };
    // Space kept between two placed blocks, pixels.
    static constexpr float kGap = 2.0f;
    static constexpr float kMaxLift = 3.0f;
    static constexpr int kAlwaysShown = 1;  // the highest rank that is never left out

    // The result holds one entry for each block, in the order given.
    static std::vector<Placed> Place(const std::vector<Block>& blocks, float maxLift = kMaxLift);
};

}  // namespace frontend
