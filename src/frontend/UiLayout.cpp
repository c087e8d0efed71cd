/*
 * Turns canvas rectangles into window pixels and works out how the scales of an object and its
 * parents resize what is drawn.
 */
#include "frontend/UiLayout.h"

#include "engine/objects/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace frontend {

PixelRect UiLayout::ToPixels(const engine::Rect& r, float scale, engine::Vec2 screenSize) {
    const engine::Vec2 screen = engine::Canvas::UsableScreenSize(screenSize);
    // Flipping y swaps the edges: with screen.y 1000 and scale 2, canvas y 100 to 150 becomes
    // pixels 700 to 800.
    return {{r.min.x * scale, screen.y - r.max.y * scale},
            {r.max.x * scale, screen.y - r.min.y * scale}};
}

PixelRect UiLayout::Scaled(const PixelRect& rect, engine::Vec2 scale) {
    const engine::Vec2 centre = rect.Center();
    // Without abs, a negative (mirroring) scale would put min beyond max, and Contains would fail.
    const engine::Vec2 half = rect.Size() * 0.5f * glm::abs(scale);
    return {centre - half, centre + half};
}

engine::Vec2 UiLayout::ScaleUnder(const engine::SceneObject& object) {
    engine::Vec2 scale{1.0f};
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        // The canvas's own scale is the engine's business (it fits the screen).
        if (t->GetObject().GetBehaviour<engine::Canvas>()) break;
        scale *= engine::Vec2{t->LocalScale().x, t->LocalScale().y};
    }
    return scale;
}

engine::Vec2 UiLayout::PointsToPixels(engine::Vec2 points, engine::Vec2 pixelsPerPoint) {
    return points * pixelsPerPoint;
}

}  // namespace frontend
