/*
 * Finds or makes an element's rectangle and turns screen points into canvas units.
 */
#include "engine/ui/UiElement.h"

#include "engine/ui/Canvas.h"
#include "engine/world/World.h"

namespace engine {

UiRect& UiElement::GetRect() {
    if (UiRect* rect = GetBehaviour<UiRect>()) return *rect;
    return AddBehaviour<UiRect>();
}

Vec2 UiElement::ScreenToCanvas(Vec2 screenPoint) const {
    if (const Canvas* canvas = GetCanvas()) return canvas->ScreenToCanvas(screenPoint);
    // With no canvas at or above the object, the world's screen size and the reference resolution
    // decide the scale.
    const Vec2 screen = GetWorld().ScreenSize();
    return Canvas::ScreenToCanvas(screenPoint, screen,
                                  Canvas::ScaleFor(screen, Canvas::kReferenceResolution, 0.5f));
}

}  // namespace engine
