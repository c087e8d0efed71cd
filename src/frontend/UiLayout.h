#pragma once

#include "engine/base/Math.h"
#include "engine/base/Rect.h"

namespace engine {
class SceneObject;
}

namespace frontend {

// A rectangle in window pixels, origin top left, y down: what the drawing and the pointer use.
struct PixelRect {
    engine::Vec2 min{0.0f};  // top left
    engine::Vec2 max{0.0f};  // bottom right
    engine::Vec2 Size() const { return max - min; }
    engine::Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(engine::Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// From the canvas's reference units to the window's pixels. The canvas scale comes from the
// engine; this only turns its y-up rectangles into y-down pixels.
struct UiLayout {
    static PixelRect ToPixels(const engine::Rect& canvasRect, float scale, engine::Vec2 screenSize);
    // The object's own scale (and its UI parents'), about the rectangle's centre: how the
    // game shrinks a bar or pops a panel without moving its anchors.
    static PixelRect Scaled(const PixelRect& rect, engine::Vec2 scale);
    // The x and y scale of `object` times that of its parents up to the canvas's object.
    static engine::Vec2 ScaleUnder(const engine::SceneObject& object);
    // Pointer positions arrive in window points; the engine and the drawing use pixels.
    static engine::Vec2 PointsToPixels(engine::Vec2 points, engine::Vec2 pixelsPerPoint);
    // Canvas units (text sizes, radii) to pixels.
    static float Length(float canvasUnits, float scale) { return canvasUnits * scale; }
};

}  // namespace frontend
