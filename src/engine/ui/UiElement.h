#pragma once

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// Base of the UI elements: behaviours on objects under a canvas. The front end draws them
// from their state and turns pointer input into calls on them.
class UiElement : public Behaviour {
  public:
    // The object's rectangle, added when the object has none yet.
    UiRect& GetRect();
    Rect ResolvedRect() const { return UiRect::ResolvedFor(GetObject()); }
    Canvas* GetCanvas() const { return UiRect::CanvasOf(GetObject()); }
    // A front-end screen point (pixels, origin top left) in this element's canvas units.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
};
}  // namespace engine
