/*
 * Routes pointer, key and text input to the UI elements. PointerDown settles once what a press
 * belongs to, a stick in stick_ or another element in pressed_, and later moves and the release
 * act on that stored ref. Clicks, slider values and typed text are posted to the world as events,
 * whose lambdas test their ref again because the element may be gone when they run; stick drags
 * are applied directly. Refresh drops state that no longer holds, then copies the rest into
 * highlight_.
 */
#include "frontend/UiInput.h"

#include <SDL.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/world/World.h"
#include "frontend/StickShaping.h"

namespace frontend {

void UiInput::PointerDown(const UiTree& tree, engine::Vec2 pixel) {
    engine::Ref<engine::Selectable> hit = tree.HitTest(pixel);
    // A press on empty space ends the edit too, as hit is then null; a press on the field being
    // edited keeps it.
    if (editing_ && hit != editing_) EndEdit();
    if (auto* stick = dynamic_cast<engine::Joystick*>(hit.Get())) {
        if (stick->Press(pixel)) stick_ = stick;
        DragStick(pixel);
        return;
    }
    if (hit) {
        pressed_ = hit;
        // The rectangle is kept from the moment of the press, so slider drags and the release are
        // measured against it even if the element moves meanwhile.
        for (const UiTree::Item& item : tree.Items())
            if (item.element == hit.Get()) pressedRect_ = item.rect;
        if (dynamic_cast<engine::Slider*>(hit.Get())) DragSlider(pixel);
        return;
    }
    // Nothing pressable there: a stick whose area this is takes hold under the finger.
    const auto& items = tree.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* stick = dynamic_cast<engine::Joystick*>(it->element);
        // Turns the reverse iterator into an index: with 3 items the first step gives 3 - 1 = 2,
        // the last item.
        if (!tree.Reachable(static_cast<size_t>(items.rend() - it) - 1)) continue;
        if (stick && it->ref && stick->Press(pixel)) {
            stick_ = stick;
            DragStick(pixel);
            return;
        }
    }
}

void UiInput::PointerMove(const UiTree&, engine::Vec2 pixel) {
    if (stick_) DragStick(pixel);
    if (pressed_ && dynamic_cast<engine::Slider*>(pressed_.Get())) DragSlider(pixel);
}

void UiInput::PointerUp(const UiTree& tree, engine::Vec2 pixel) {
    if (stick_) stick_->Release();
    stick_.Reset();
    engine::Ref<engine::Selectable> pressed = pressed_;
    pressed_.Reset();
    // A slider took its value while dragged, so letting go of it clicks nothing.
    if (!pressed || dynamic_cast<engine::Slider*>(pressed.Get())) return;
    // A press counts where it is let go over the same element, as on a phone.
    if (tree.HitTest(pixel) == pressed || pressedRect_.Contains(pixel)) Click(pressed);
}

void UiInput::DropPointer(const UiTree&) {
    if (stick_) stick_->Release();
    stick_.Reset();
    pressed_.Reset();
}

void UiInput::DragStick(engine::Vec2 pixel) {
    if (!stick_ || !stick_->Held()) return;
    const engine::Canvas* canvas = stick_->GetCanvas();
    if (!canvas) {
        stick_->Drag(pixel);
        return;
    }
    // The engine's stick reads a drag as it comes; the dead zone is the front end's feel.
    const engine::Vec2 centre = stick_->Centre();
    // The shaped offset is in stick radii: with a radius of 100, (0.5, 0) becomes a point 50
    // canvas units right of the centre, turned back into pixels for Drag.
    const engine::Vec2 shaped =
        StickShaping::FromDrag(centre, canvas->ScreenToCanvas(pixel), stick_->radius);
    stick_->Drag(canvas->CanvasToScreen(centre + shaped * stick_->radius));
}

void UiInput::DragSlider(engine::Vec2 pixel) {
    auto* slider = dynamic_cast<engine::Slider*>(pressed_.Get());
    if (!slider || pressedRect_.Size().x <= 0.0f) return;
    // For a rectangle from x 200 to 600, pixel 300 gives 0.25 and pixel 700 gives 1.25, which the
    // event clamps to 1.
    const float value = (pixel.x - pressedRect_.min.x) / pressedRect_.Size().x;
    engine::Ref<engine::Slider> ref{slider};
    world_.PostUiEvent([ref, value] {
        if (ref && ref->Accepts()) ref->SetValue(std::clamp(value, 0.0f, 1.0f));
    });
}

void UiInput::Click(engine::Ref<engine::Selectable> target) {
    if (!target) return;
    if (auto* button = dynamic_cast<engine::Button*>(target.Get())) {
        engine::Ref<engine::Button> ref{button};
        world_.PostUiEvent([ref] {
            if (ref) ref->Click();
        });
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(target.Get())) {
        engine::Ref<engine::Toggle> ref{toggle};
        world_.PostUiEvent([ref] {
            if (ref) ref->Click();
        });
    } else if (dynamic_cast<engine::InputField*>(target.Get())) {
        BeginEdit(target);
    }
}

void UiInput::SetSteering(engine::Vec2 direction) {
    if (direction == steering_) return;
    steering_ = direction;
    for (engine::Joystick* stick : world_.FindAll<engine::Joystick>())
        if (stick->Accepts()) stick->SetDirection(direction);
}

bool UiInput::SteeringActive() const {
    for (engine::Joystick* stick : world_.FindAll<engine::Joystick>())
        if (stick->Accepts()) return true;
    return false;
}

void UiInput::Activate() {
    // Ending the edit uses up the key; going on to Click could open the focused field again at
    // once.
    if (editing_) {
        EndEdit();
        return;
    }
    Click(navigator_.Focused());
}

void UiInput::Cancel() {
    if (editing_) EndEdit();
    navigator_.Clear();
}

void UiInput::BeginEdit(engine::Ref<engine::Selectable> field) {
    if (editing_ == field) return;
    // The old field ends first because EndEdit stops SDL's text input, which must be running for
    // the new one.
    if (editing_) EndEdit();
    editing_ = field;
    SDL_StartTextInput();
}

void UiInput::TypeText(const std::string& utf8) {
    engine::Ref<engine::InputField> ref{dynamic_cast<engine::InputField*>(editing_.Get())};
    // The text is captured by value, as the event may outlive the caller's string.
    world_.PostUiEvent([ref, utf8] {
        if (ref) ref->Type(utf8);
    });
}

void UiInput::Backspace() {
    engine::Ref<engine::InputField> ref{dynamic_cast<engine::InputField*>(editing_.Get())};
    world_.PostUiEvent([ref] {
        if (ref) ref->Backspace();
    });
}

void UiInput::EndEdit() {
    // Taken before editing_ is reset, or the event would have no field to end.
    engine::Ref<engine::InputField> ref{dynamic_cast<engine::InputField*>(editing_.Get())};
    editing_.Reset();
    SDL_StopTextInput();
    world_.PostUiEvent([ref] {
        if (ref) ref->EndEdit();
    });
}

void UiInput::Refresh(const UiTree& tree, engine::Vec2 hoverPixel, double seconds) {
    navigator_.Refresh(tree);
    // EndEdit rather than a plain reset, so that SDL's text input stops as well.
    if (editing_ && !editing_->Accepts()) EndEdit();
    if (pressed_ && !pressed_->Accepts()) pressed_.Reset();
    if (stick_ && !stick_->Held()) stick_.Reset();
    highlight_.hovered = tree.HitTest(hoverPixel);
    highlight_.pressed = pressed_;
    highlight_.focused = navigator_.Focused();
    highlight_.editing = editing_;
    highlight_.seconds = seconds;
}

}  // namespace frontend
