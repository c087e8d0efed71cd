#include "scenes/PanelFit.h"

#include <algorithm>

#include "engine/objects/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace scenes {

void PanelFit::Take(engine::SceneObject& object) {
    if (auto* rect = object.GetBehaviour<engine::UiRect>())
        places_.push_back({rect, rect->offsetMin, rect->offsetMax});
    for (auto* text : object.GetBehaviours<engine::TextElement>())
        sizes_.push_back({text, text->fontSize});
    for (engine::Transform* child : object.GetTransform().Children()) Take(child->GetObject());
}

void PanelFit::Apply() {
    if (!panel_) return;
    if (!taken_) {
        taken_ = true;
        Take(*panel_);
        // Anchored at a point, as the panels are: their size is their offsets' span.
        if (auto* rect = panel_->GetBehaviour<engine::UiRect>())
            authored_ = rect->offsetMax - rect->offsetMin;
    }
    const engine::Canvas* canvas = engine::UiRect::CanvasOf(*panel_);
    if (!canvas || !(authored_.x > 0.0f) || !(authored_.y > 0.0f)) return;
    const engine::Vec2 size = canvas->Size();
    if (size == applied_) return;
    applied_ = size;
    const engine::Vec2 room = glm::max(size - engine::Vec2{2.0f * kMargin}, engine::Vec2{1.0f});
    factor_ = std::min({1.0f, room.x / authored_.x, room.y / authored_.y});
    // Offsets scaled alike at every level scale the whole tree about the panel's anchor: each
    // rectangle keeps its share of its parent's.
    for (const Place& p : places_) {
        if (!p.rect) continue;
        p.rect->offsetMin = p.offsetMin * factor_;
        p.rect->offsetMax = p.offsetMax * factor_;
    }
    for (const Size& s : sizes_)
        if (s.text) s.text->fontSize = s.fontSize * factor_;
}

}  // namespace scenes
