#pragma once

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/objects/Behaviour.h"

namespace engine {

// The root of a UI tree. Elements are laid out in canvas units, which match a reference
// screen (1080 x 1920, portrait) and are scaled to the real screen: the scale blends between
// fitting the width and fitting the height, so other aspects stretch the canvas, not the UI.
class Canvas : public Behaviour {
  public:
    static inline const uint8_t kListKind = Behaviour::NewListKind();
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Vec2 referenceResolution = kReferenceResolution;
    // 0 keeps the reference width on screen, 1 the reference height; between, a blend.
    float matchWidthOrHeight = 0.5f;
    // Canvases are drawn in increasing order; within one, elements in hierarchy order.
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float Scale() const;
    // The canvas's own size in canvas units: the screen size divided by the scale.
    Vec2 Size() const;
    Rect CanvasRect() const { return {Vec2{0.0f}, Size()}; }

    // Screen points are pixels with the origin top left, as the front end reports them.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // The same, for UI that has no canvas above it: the reference settings on `screenSize`.
    static float ScaleFor(Vec2 screenSize, Vec2 reference, float match);
    static Vec2 ScreenToCanvas(Vec2 screenPoint, Vec2 screenSize, float scale);
    // The world's screen size, or the reference size while the screen has none.
    static Vec2 UsableScreenSize(Vec2 screenSize);
};

}  // namespace engine
