#pragma once

#include <string>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "frontend/MenuNavigator.h"
#include "frontend/UiDrawer.h"
#include "frontend/UiTree.h"

namespace engine {
class World;
}

namespace frontend {

// Turns the player's pointer, keys and gamepad into the UI model's operations: clicks, toggles,
// slider drags, typed text and the on-screen stick. Everything the game must answer goes
// through the world's UI events, so it reaches the game in the frame phase like any click.
class UiInput {
  public:
    explicit UiInput(engine::World& world) : world_(world) {}

    // Pixels, origin top left.
    void PointerDown(const UiTree& tree, engine::Vec2 pixel);
    void PointerMove(const UiTree& tree, engine::Vec2 pixel);
    void PointerUp(const UiTree& tree, engine::Vec2 pixel);
    // Lets go of the stick and of a pressed element without clicking it.
    void DropPointer(const UiTree& tree);

    // The direction from keys or a gamepad stick (x right, y up), already shaped. It is handed
    // to the sticks only when it changes, so that a stick the game let go of stays let go
    // until the player pushes again.
    void SetSteering(engine::Vec2 direction);
    // Whether a stick on screen takes input (then arrows steer rather than navigate).
    bool SteeringActive() const;

    void Navigate(const UiTree& tree, engine::Vec2 screenDirection) {
        navigator_.Move(tree, screenDirection);
    }
    void Tab(const UiTree& tree, int delta) { navigator_.Step(tree, delta); }
    // Enter, space or the gamepad's A on the focused element.
    void Activate();
    void Cancel();

    // Text typing into the field being edited.
    bool Editing() const { return static_cast<bool>(editing_); }
    void TypeText(const std::string& utf8);
    void Backspace();
    void EndEdit();

    // Per frame: drops focus and presses whose elements went away; fills the looks.
    void Refresh(const UiTree& tree, engine::Vec2 hoverPixel, double seconds);
    const UiHighlight& Highlight() const { return highlight_; }

  private:
    void Click(engine::Ref<engine::Selectable> target);
    void BeginEdit(engine::Ref<engine::Selectable> field);
    void DragSlider(engine::Vec2 pixel);
    void DragStick(engine::Vec2 pixel);

    engine::World& world_;
    MenuNavigator navigator_;
    engine::Ref<engine::Selectable> pressed_;
    engine::Ref<engine::Joystick> stick_;
    engine::Ref<engine::Selectable> editing_;
    PixelRect pressedRect_{};
    engine::Vec2 steering_{0.0f};
    UiHighlight highlight_;
};

}  // namespace frontend
