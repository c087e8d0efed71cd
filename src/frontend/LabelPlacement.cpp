#include "frontend/LabelPlacement.h"

#include <algorithm>
#include <numeric>

namespace frontend {

namespace {
// Touching edges do not count: a block set down just above another is not over it.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

float Distance2(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
}  // namespace

std::vector<LabelPlacement::Placed> LabelPlacement::Place(const std::vector<Block>& blocks,
                                                          float maxLift) {
    std::vector<Placed> out(blocks.size());
    if (blocks.empty()) return out;
    std::vector<size_t> order(blocks.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The first by rank is the point the others are near to or far from.
    const size_t first = *std::min_element(order.begin(), order.end(), [&](size_t a, size_t b) {
        return blocks[a].rank < blocks[b].rank;
    });
    const engine::Vec2 from = blocks[first].wanted.Center();
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (blocks[a].rank != blocks[b].rank) return blocks[a].rank < blocks[b].rank;
        return Distance2(blocks[a].wanted.Center(), from) <
               Distance2(blocks[b].wanted.Center(), from);
    });

    std::vector<PixelRect> placed;
    placed.reserve(blocks.size());
    for (size_t i : order) {
        const PixelRect& wanted = blocks[i].wanted;
        const float most = std::max(0.0f, wanted.Size().y) * maxLift;
        PixelRect at = wanted;
        bool shown = true;
        // Every move goes up past the lowest top edge it meets, so this ends.
        for (;;) {
            float top = at.max.y;
            bool met = false;
            for (const PixelRect& other : placed)
                if (Overlap(at, other)) {
                    top = std::min(top, other.min.y);
                    met = true;
                }
            if (!met) break;
            const float lift = at.max.y - top + kGap;
            at.min.y -= lift;
            at.max.y -= lift;
            if (blocks[i].rank > kAlwaysShown && wanted.min.y - at.min.y > most) {
                shown = false;
                break;
            }
        }
        out[i] = {shown ? at : wanted, shown};
        if (shown) placed.push_back(at);
    }
    return out;
}

}  // namespace frontend
