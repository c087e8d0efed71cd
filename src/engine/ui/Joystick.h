#pragma once

#include "engine/base/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The on-screen stick. A press inside its rectangle takes hold of it and dragging deflects it
// by up to `radius` canvas units; keyboards and gamepads set a direction instead. The direction
// lies in the unit disc, y up, and is zero while nothing holds or pushes the stick.
class Joystick : public Selectable {
  public:
    static inline const uint8_t kListKind = Behaviour::NewListKind();
    float radius = 150.0f;  // canvas units of drag for a full deflection
    // The base sits where the press landed; otherwise at the rectangle's centre.
    bool floating = true;

    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool Held() const { return held_; }
    // Where the front end draws the base (canvas units); the knob is at Centre() +
    // Direction() * radius.
    Vec2 Centre() const;

    // Pointer input in screen points (pixels, origin top left). Press returns whether the
    // stick took hold: only inside its rectangle and while it accepts input.
    bool Press(Vec2 screenPoint);
    void Drag(Vec2 screenPoint);
    void Release();
    // Keyboard or gamepad direction; clamped to the unit disc, zero to let go. A held
    // pointer takes precedence.
    void SetDirection(Vec2 direction);
    // Lets go of every input, as when the player's turn ends or the stick is hidden.
    void DropInput();

    void OnDeactivate() override { DropInput(); }

  private:
    static Vec2 ClampToDisc(Vec2 v);

    bool held_ = false;
    Vec2 pressCentre_{0.0f};
    Vec2 pointerDirection_{0.0f};
    Vec2 keyDirection_{0.0f};
};

}  // namespace engine
