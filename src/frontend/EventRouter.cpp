/*
 * Turns SDL events into session flags and RouterInput records, and carries those records out on
 * the UI, the ad overlay and the engine's input state. Handle and Pointer build records while live
 * input is on; Apply tells the listener and then acts, so live, scripted and replayed input take
 * the same path. Button, key and stick state gathers in members until BeginFrame hands it to the
 * UI and the world. Each frame needs its events first, then BeginFrame, the engine's step, and
 * EndFrame.
 */
#include "frontend/EventRouter.h"

#include <algorithm>
#include <cctype>

#include "engine/world/World.h"
#include "frontend/HouseAdOverlay.h"
#include "frontend/StickShaping.h"
#include "frontend/WindowDevice.h"

namespace frontend {

namespace {
// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// plain chars of non-ASCII key names can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
bool Held(const std::unordered_set<std::string>& keys, const char* a, const char* b) {
    return keys.count(a) > 0 || keys.count(b) > 0;
}
}  // namespace

EventRouter::~EventRouter() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void EventRouter::Handle(const SDL_Event& e, const UiTree& tree, engine::Vec2 ppp, Flags& flags) {
    switch (e.type) {
        case SDL_QUIT:
            flags.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                flags.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                flags.focusGained = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            flags.focusLost = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            flags.focusGained = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            flags.contextLost = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                Pointer(tree, UiLayout::PointsToPixels({e.button.x, e.button.y}, ppp), 0);
            break;
        case SDL_MOUSEMOTION:
            Pointer(tree, UiLayout::PointsToPixels({e.motion.x, e.motion.y}, ppp), 1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                Pointer(tree, UiLayout::PointsToPixels({e.button.x, e.button.y}, ppp), 2);
            break;
        case SDL_TEXTINPUT:
            if (live_ && ui_.Editing()) {
                RouterInput text = RouterInput::Of(RouterInput::Kind::Text);
                text.text = e.text.text;
                Apply(text, tree);
            }
            break;
        case SDL_KEYDOWN:
            // These keys set flags before live_ is tested, so they also work while a replay plays.
            if (e.key.keysym.sym == SDLK_F11) flags.toggleFullscreen = true;
            if (e.key.keysym.sym == SDLK_F1) flags.toggleDebug = true;
            if (e.key.keysym.sym == SDLK_F2) flags.saveReplay = true;
            // Auto-repeat is dropped so that a held Enter or Tab acts once; Backspace may repeat
            // to delete a run of letters.
            if (live_ && (!e.key.repeat || e.key.keysym.sym == SDLK_BACKSPACE)) {
                RouterInput key = RouterInput::Of(RouterInput::Kind::KeyDown);
                key.code = static_cast<int>(e.key.keysym.sym);
                key.mods = e.key.keysym.mod;
                Apply(key, tree);
            }
            break;
        case SDL_KEYUP:
            if (live_) {
                RouterInput key = RouterInput::Of(RouterInput::Kind::KeyUp);
                key.code = static_cast<int>(e.key.keysym.sym);
                Apply(key, tree);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad opened is kept and later ones are ignored until it is removed.
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (device_) device_->SetGamepad(pad_);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal SDL gives an instance id, while the added event above gives a device
            // index, so the open pad's id has to be looked up to compare. Removing another pad
            // changes nothing.
            if (pad_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                // The device lets go of the pad before it is closed, so it is not left with a dead
                // handle.
                if (device_) device_->SetGamepad(nullptr);
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // The stick's last position would otherwise stay in padStick_. Both axes go
                // through Apply as ordinary stick input, so the listener hears them as well.
                for (int axis : {0, 1}) {
                    RouterInput still = RouterInput::Of(RouterInput::Kind::PadAxis);
                    still.code = axis;
                    if (live_) Apply(still, tree);
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (live_ && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                          e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
                RouterInput axis = RouterInput::Of(RouterInput::Kind::PadAxis);
                axis.code = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
                // SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly
                // less than -1 and is clamped.
                axis.value = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
                Apply(axis, tree);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (live_) {
                RouterInput button = RouterInput::Of(RouterInput::Kind::PadButton);
                button.code = e.cbutton.button;
                Apply(button, tree);
            }
            break;
        default:
            break;
    }
}

void EventRouter::Apply(const RouterInput& input, const UiTree& tree) {
    // Heard before it is carried out, and with nothing filtered: inputs that end up having no
    // effect are passed on too.
    if (listener_) listener_(input);
    using Kind = RouterInput::Kind;
    switch (input.kind) {
        case Kind::Pointer:
            PointerNow(tree, input.at, input.code);
            break;
        case Kind::KeyDown:
            KeyDown(static_cast<SDL_Keycode>(input.code), tree, static_cast<Uint16>(input.mods));
            break;
        case Kind::KeyUp:
            // Runs even during text editing, so a key pressed before the edit began and let go
            // during it does not stay held. Erasing a name that is not in the set does nothing.
            keys_.erase(Lower(SDL_GetKeyName(static_cast<SDL_Keycode>(input.code))));
            break;
        case Kind::Text:
            if (ui_.Editing()) ui_.TypeText(input.text);
            break;
        case Kind::PadAxis:
            // The stick's y is up in the game, down on the pad.
            (input.code == 0 ? padStick_.x : padStick_.y) =
                input.code == 0 ? input.value : -input.value;
            break;
        case Kind::PadButton:
            PadButton(static_cast<Uint8>(input.code), tree);
            break;
        case Kind::Release:
            ReleaseNow(tree);
            break;
        case Kind::Diagnostics:
            // The session turns the overlay and the diagnostics on and records it itself.
            break;
    }
}

// Builds the record for a pointer event. With live input off it does nothing; a replay's pointer
// records go straight to Apply.
void EventRouter::Pointer(const UiTree& tree, engine::Vec2 pixel, int phase) {
    if (!live_) return;
    RouterInput pointer = RouterInput::Of(RouterInput::Kind::Pointer);
    pointer.code = phase;
    pointer.at = pixel;
    Apply(pointer, tree);
}

void EventRouter::PointerNow(const UiTree& tree, engine::Vec2 pixel, int phase) {
    hover_ = pixel;
    world_.Input().pointer = pixel;
    if (phase == 0) {
        // A press taken by the ad leaves pointerHeld_ unset, so its release is ignored below and
        // the UI sees neither half of the click.
        if (ad_.Press(pixel)) return;  // the ad covers the game
        // pointerDown_ lasts until EndFrame, pointerHeld_ until the release. A tap that starts and
        // ends between two frames still reports both down and up, with held false.
        pointerHeld_ = pointerDown_ = true;
        ui_.PointerDown(tree, pixel);
    } else if (phase == 1) {
        ui_.PointerMove(tree, pixel);
    } else if (pointerHeld_) {
        pointerHeld_ = false;
        pointerUp_ = true;
        ui_.PointerUp(tree, pixel);
    }
}

void EventRouter::KeyDown(SDL_Keycode key, const UiTree& tree, Uint16 mods) {
    if (ui_.Editing()) {
        if (key == SDLK_BACKSPACE) ui_.Backspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) ui_.EndEdit();
        // Returning here also keeps the Enter or Escape that ends an edit from activating or
        // cancelling something in the menu.
        return;  // letters are text now, not steering
    }
    // Stored under SDL's key name in lower case, the form BeginFrame looks up ("w", "left"). KeyUp
    // must build the name the same way, or keys would stick.
    keys_.insert(Lower(SDL_GetKeyName(key)));
    const bool steering = ui_.SteeringActive();
    switch (key) {
        case SDLK_TAB:
            ui_.Tab(tree, (mods & KMOD_SHIFT) ? -1 : 1);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            ui_.Activate();
            break;
        case SDLK_ESCAPE:
            // Escape goes to the ad first; the UI is cancelled if Close returns false.
            if (!ad_.Close()) ui_.Cancel();
            break;
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_LEFT:
        case SDLK_RIGHT:
            // With a stick on screen the arrows steer; on the menus they move the focus.
            if (!steering)
                ui_.Navigate(tree, {key == SDLK_RIGHT  ? 1.0f
                                    : key == SDLK_LEFT ? -1.0f
                                                       : 0.0f,
                                    key == SDLK_DOWN ? 1.0f
                                    : key == SDLK_UP ? -1.0f
                                                     : 0.0f});
            break;
        default:
            break;
    }
}

void EventRouter::PadButton(Uint8 button, const UiTree& tree) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            ui_.Navigate(tree, {0, -1});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            ui_.Navigate(tree, {0, 1});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            ui_.Navigate(tree, {-1, 0});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            ui_.Navigate(tree, {1, 0});
            break;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            ui_.Activate();
            break;
        case SDL_CONTROLLER_BUTTON_B:
            if (!ad_.Close()) ui_.Cancel();
            break;
        default:
            break;
    }
}

// Works out one steering direction for the frame and publishes the gathered input. It must run
// after the frame's events and before EndFrame, which wipes the down and up edges.
void EventRouter::BeginFrame() {
    engine::Vec2 keys{0.0f};
    if (!ui_.Editing()) {
        // Opposite keys cancel out: D and A together give 0. Keys stay out of steering while text
        // is being edited, but the stick still counts.
        keys.x =
            (Held(keys_, "d", "right") ? 1.0f : 0.0f) - (Held(keys_, "a", "left") ? 1.0f : 0.0f);
        keys.y = (Held(keys_, "w", "up") ? 1.0f : 0.0f) - (Held(keys_, "s", "down") ? 1.0f : 0.0f);
    }
    // Diagonals are as fast as straight lines.
    const engine::Vec2 direction =
        glm::length(keys) > 0.0f ? glm::normalize(keys) : StickShaping::Shape(padStick_);
    // Any direction from the keys overrides the stick. W and D give (1, 1), normalised to about
    // (0.71, 0.71); the length test keeps a zero vector from being normalised.
    ui_.SetSteering(direction);

    engine::InputState& input = world_.Input();
    input.pointerDown = pointerDown_;
    input.pointerHeld = pointerHeld_;
    input.pointerUp = pointerUp_;
    input.keysHeld = keys_;
}

void EventRouter::EndFrame() {
    // pointerHeld_ and keys_ are left alone, as they describe states that last over several
    // frames.
    pointerDown_ = pointerUp_ = false;
}

// Sent as a record so that the listener hears it. While live input is off, a lost focus leaves the
// input state untouched.
void EventRouter::ReleaseAll(const UiTree& tree) {
    if (live_) Apply(RouterInput::Of(RouterInput::Kind::Release), tree);
}

void EventRouter::ReleaseNow(const UiTree& tree) {
    // Nothing is clicked by letting go this way.
    if (pointerHeld_) pointerUp_ = true;
    // A press in progress is reported to the engine as ended, while the UI gets DropPointer in
    // place of PointerUp.
    pointerHeld_ = false;
    ui_.DropPointer(tree);
    // A live key still physically down must be pressed afresh to steer again, since Handle drops
    // its repeats.
    keys_.clear();
    padStick_ = engine::Vec2{0.0f};
    ui_.SetSteering(engine::Vec2{0.0f});
}

}  // namespace frontend
