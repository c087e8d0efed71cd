/*
 * Keeps the pointer's deflection and the key direction apart, and reports the pointer's while the
 * stick is held. Release clears only the pointer's half, so a key direction still set shows
 * through again.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 Joystick::ClampToDisc(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Vec2{0.0f};
    const float length = glm::length(v);
    // Only vectors beyond the disc are shortened: (3, 4) has length 5 and becomes (0.6, 0.8).
    return length > 1.0f ? v / length : v;
}

Vec2 Joystick::Direction() const {
    if (!IsActiveAndEnabled()) return Vec2{0.0f};
    return held_ ? pointerDirection_ : keyDirection_;
}

Vec2 Joystick::Centre() const {
    return held_ && floating ? pressCentre_ : ResolvedRect().Center();
}

bool Joystick::Press(Vec2 screenPoint) {
    if (!Accepts()) return false;
    const Vec2 p = ScreenToCanvas(screenPoint);
    if (!ResolvedRect().Contains(p)) return false;
    held_ = true;
    pressCentre_ = p;
    pointerDirection_ = Vec2{0.0f};
    // A fixed base deflects at once towards the press. Drag does nothing unless held_ is set, so
    // this comes last.
    if (!floating) Drag(screenPoint);
    return true;
}

void Joystick::Drag(Vec2 screenPoint) {
    if (!held_) return;
    const Vec2 delta = ScreenToCanvas(screenPoint) - Centre();
    // A stick with no travel is all or nothing.
    pointerDirection_ = ClampToDisc(delta / std::max(radius, 1e-3f));
}

void Joystick::Release() {
    held_ = false;
    pointerDirection_ = Vec2{0.0f};
}

void Joystick::SetDirection(Vec2 direction) {
    keyDirection_ = ClampToDisc(direction);
}

void Joystick::DropInput() {
    Release();
    keyDirection_ = Vec2{0.0f};
}

}  // namespace engine
