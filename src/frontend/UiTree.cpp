#include "frontend/UiTree.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/world/World.h"

namespace frontend {

void UiTree::Build(engine::World& world) {
    items_.clear();
    modal_ = false;
    std::vector<engine::Canvas*> canvases = world.FindAll<engine::Canvas>();
    // A canvas under another canvas is drawn as part of it.
    std::erase_if(canvases, [](engine::Canvas* c) {
        const engine::Transform* parent = c->GetTransform().Parent();
        return parent && engine::UiRect::CanvasOf(parent->GetObject()) != nullptr;
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    for (engine::Canvas* canvas : canvases) {
        if (!canvas->enabled) continue;
        Walk(canvas->GetObject(), *canvas, canvas->Scale(), world.ScreenSize(), nullptr);
    }
}

void UiTree::Walk(engine::SceneObject& object, engine::Canvas& canvas, float scale,
                  engine::Vec2 screen, engine::Selectable* owner) {
    if (!object.ActiveSelf() || object.Destroyed()) return;
    if (auto* own = object.GetBehaviour<engine::Selectable>()) owner = own;
    PixelRect rect =
        UiLayout::Scaled(UiLayout::ToPixels(engine::UiRect::ResolvedFor(object), scale, screen),
                         UiLayout::ScaleUnder(object));
    // A UI object the game moves by its transform (a marker over the world) moves by that many
    // screen pixels, y up, as on a screen-space canvas.
    const engine::Vec3 moved = object.GetTransform().Position() - canvas.GetTransform().Position();
    rect.min += engine::Vec2{moved.x, -moved.y};
    rect.max += engine::Vec2{moved.x, -moved.y};
    const size_t begin = items_.size();
    bool modal = false;
    for (auto* element : object.GetBehaviours<engine::UiElement>()) {
        if (!element->enabled) continue;
        if (auto* image = dynamic_cast<engine::Image*>(element)) modal = modal || image->modal;
        items_.push_back({element, element, owner, rect, scale});
    }
    for (engine::Transform* child : object.GetTransform().Children())
        Walk(child->GetObject(), canvas, scale, screen, owner);
    // Drawn later is on top: the modal panel that starts last holds the input, a later sibling
    // or one inside another (which is walked, and ends, before the panel around it).
    if (modal && (!modal_ || begin > modalBegin_)) {
        modal_ = true;
        modalBegin_ = begin;
        modalEnd_ = items_.size();
    }
}

engine::Ref<engine::Selectable> UiTree::HitTest(engine::Vec2 pixel) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!Reachable(static_cast<size_t>(items_.rend() - it) - 1)) continue;
        if (!it->ref || !it->rect.Contains(pixel)) continue;
        if (auto* selectable = dynamic_cast<engine::Selectable*>(it->element)) {
            if (selectable->Accepts()) return selectable;
            return {};  // a disabled button still swallows the press
        }
        if (auto* image = dynamic_cast<engine::Image*>(it->element)) {
            if (it->owner)
                return it->owner->Accepts() ? it->owner : engine::Ref<engine::Selectable>{};
            // An invisible image only lays out; a visible one is a panel that stops presses.
            if (image->color.a > 0.01f) return {};
        }
    }
    return {};
}

const UiTree::Item* UiTree::Find(const std::string& objectName) const {
    for (const Item& item : items_)
        if (item.ref && item.element->GetObject().Name() == objectName) return &item;
    return nullptr;
}

}  // namespace frontend
