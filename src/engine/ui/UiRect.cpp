/*
 * Works out rectangles by climbing the parents: each is resolved from the one above it until a
 * canvas or the reference screen ends the recursion. Nothing is cached here, so a changed anchor
 * or offset shows at the next call.
 */
#include "engine/ui/UiRect.h"

#include "engine/objects/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Rect ParentRect(const SceneObject& object) {
    if (Transform* parent = object.GetTransform().Parent())
        return UiRect::ResolvedFor(parent->GetObject());
    // UI outside any canvas is laid out on the reference screen.
    return {Vec2{0.0f}, Canvas::kReferenceResolution};
}
}  // namespace

void UiRect::Stretch(float inset) {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    offsetMin = Vec2{inset};
    offsetMax = Vec2{-inset};
}

// Both anchors coincide, so the parent's size cannot stretch it: position (10, 0) with size (100,
// 40) gives offsets (-40, -20) and (60, 20).
void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    offsetMin = position - size * 0.5f;
    offsetMax = position + size * 0.5f;
}

Rect UiRect::Resolved() const {
    if (const Canvas* canvas = GetBehaviour<Canvas>()) return canvas->CanvasRect();
    const Rect parent = ParentRect(GetObject());
    const Vec2 size = parent.Size();
    // In a parent 200 wide, anchors 0 and 1 with offsets 10 and -10 give edges 10 and 190 from its
    // left.
    return {parent.min + anchorMin * size + offsetMin, parent.min + anchorMax * size + offsetMax};
}

Rect UiRect::ResolvedFor(const SceneObject& object) {
    if (const Canvas* canvas = object.GetBehaviour<Canvas>()) return canvas->CanvasRect();
    if (const UiRect* rect = object.GetBehaviour<UiRect>()) return rect->Resolved();
    return ParentRect(object);
}

Canvas* UiRect::CanvasOf(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetObject().GetBehaviour<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
