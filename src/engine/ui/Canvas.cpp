/*
 * Converts between screen pixels and canvas units through one scale, worked out afresh from the
 * world's screen size at each call. The static functions do the arithmetic and the members feed
 * them this canvas's settings.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/world/World.h"

namespace engine {

Vec2 Canvas::UsableScreenSize(Vec2 screenSize) {
    // A minimised window reports no size; keep the layout rather than divide by zero.
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return kReferenceResolution;
    return screenSize;
}

float Canvas::ScaleFor(Vec2 screenSize, Vec2 reference, float match) {
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) reference = kReferenceResolution;
    const Vec2 screen = UsableScreenSize(screenSize);
    // std::clamp would let a NaN through, so a match that is not finite becomes an even blend.
    const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    // Blending in log space treats halving and doubling alike.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 2160 x 1920 screen on the 1080 x 1920 reference gives logs of 1 and 0; a match of 0.5 then
    // yields 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint, Vec2 screenSize, float scale) {
    const Vec2 screen = UsableScreenSize(screenSize);
    // Canvas y runs upwards, so y is flipped in pixels before it is scaled.
    return {screenPoint.x / scale, (screen.y - screenPoint.y) / scale};
}

float Canvas::Scale() const {
    return ScaleFor(GetWorld().ScreenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    return UsableScreenSize(GetWorld().ScreenSize()) / Scale();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const {
    return ScreenToCanvas(screenPoint, GetWorld().ScreenSize(), Scale());
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    const float scale = Scale();
    const Vec2 screen = UsableScreenSize(GetWorld().ScreenSize());
    return {canvasPoint.x * scale, screen.y - canvasPoint.y * scale};
}

}  // namespace engine
