#include "scenes/StartLayout.h"

#include <algorithm>

#include "engine/objects/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace scenes {

namespace {
// The skins' block as authored, above the bottom edge (canvas units): its middle, its top, and
// the room between it and the play buttons under it.
constexpr float kSkinsMiddle = 632.0f;
constexpr float kSkinsTop = 840.0f;
constexpr float kRoomBelowSkins = 64.0f;
// Half the widest row of each column (the level bar; the skins' grid) and a margin.
constexpr float kLeftHalf = 420.0f;
constexpr float kRightHalf = 380.0f;
}  // namespace

void StartLayout::Add(engine::SceneObject& object, bool right) {
    auto* rect = object.GetBehaviour<engine::UiRect>();
    if (!rect) return;
    entries_.push_back({rect, rect->offsetMin, rect->offsetMax, right});
}

void StartLayout::Apply() {
    const engine::Canvas* canvas = engine::UiRect::CanvasOf(GetObject());
    if (!canvas) return;
    const engine::Vec2 size = canvas->Size();
    if (size == applied_) return;
    applied_ = size;
    wide_ = size.x > size.y;
    for (const Entry& e : entries_) {
        if (!e.rect) continue;
        engine::Vec2 shift{0.0f};
        if (wide_) {
            // Each column as far out as its widest row allows, the raft between them.
            shift.x = e.right ? size.x * 0.5f - kRightHalf : -(size.x * 0.5f - kLeftHalf);
            if (e.right) shift.y = size.y * 0.5f - kSkinsMiddle;
        } else if (e.right) {
            // A short screen: the skins move down towards the play buttons, off the raft.
            shift.y = -std::clamp(kSkinsTop - 0.44f * size.y, 0.0f, kRoomBelowSkins);
        }
        e.rect->offsetMin = e.offsetMin + shift;
        e.rect->offsetMax = e.offsetMax + shift;
    }
}

}  // namespace scenes
