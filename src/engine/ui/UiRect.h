#pragma once

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/objects/Behaviour.h"

namespace engine {

class Canvas;
class SceneObject;

// The rectangle of a UI object, relative to the rectangle of the nearest UI object above it
// (or the canvas). Anchors are fractions of the parent's rectangle, (0, 0) its bottom left;
// offsets are canvas units added to the anchored corners. A new one is a 100 x 100 square in
// the middle of the parent; an object without one covers its parent's whole rectangle (so a
// plain grouping object changes nothing). All the elements on one object share its rectangle.
class UiRect : public Behaviour {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 offsetMin{-50.0f};
    Vec2 offsetMax{50.0f};

    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0.0f);
    // A fixed size with its centre `position` away from the point `anchor` of the parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // In canvas units. A canvas's own object always has the whole canvas.
    Rect Resolved() const;

    // The rectangle of any object: its canvas's, its UiRect's, or else its parent's.
    static Rect ResolvedFor(const SceneObject& object);
    // The nearest canvas on `object` or above it; nullptr when there is none.
    static Canvas* CanvasOf(const SceneObject& object);
};

}  // namespace engine
