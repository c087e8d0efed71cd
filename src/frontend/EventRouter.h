#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include <SDL.h>

#include "engine/base/Math.h"
#include "frontend/Replay.h"
#include "frontend/UiInput.h"
#include "frontend/UiTree.h"

namespace engine {
class World;
}

namespace frontend {

class HouseAdOverlay;
class WindowDevice;

// SDL's events into the game: pointer and touch into the UI and the engine's pointer state,
// keys and gamepads into steering and menu navigation, window events into the session's
// flags. Touch arrives as SDL's mouse events, so one path serves both.
class EventRouter {
  public:
    struct Flags {
        bool quit = false;
        bool toggleFullscreen = false;
        bool toggleDebug = false;
        bool focusLost = false;
        bool focusGained = false;
        bool contextLost = false;
        bool saveReplay = false;  // F2 while the F1 overlay shows
    };

    EventRouter(engine::World& world, UiInput& ui, HouseAdOverlay& ad, WindowDevice* device)
        : world_(world), ui_(ui), ad_(ad), device_(device) {}
    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    // Window events become flags; the player's input goes on to Apply, unless the session
    // plays a replay (then only the flags count).
    void Handle(const SDL_Event& e, const UiTree& tree, engine::Vec2 pixelsPerPoint, Flags& flags);
    // Everything of the player's input that reaches the game passes here, from SDL, from a
    // script or from a replay.
    void Apply(const RouterInput& input, const UiTree& tree);
    // Scripted pointer input, in pixels.
    void Pointer(const UiTree& tree, engine::Vec2 pixel, int phase);  // 0 down, 1 move, 2 up
    // Hears each input as it is applied (a recording).
    void SetListener(std::function<void(const RouterInput&)> listener) {
        listener_ = std::move(listener);
    }
    void SetLiveInput(bool live) { live_ = live; }
    // Once per frame before the step: steering from keys and stick, the engine's input state.
    void BeginFrame();
    // After the step: the edges of this frame are spent.
    void EndFrame();
    // Lets go of everything (focus lost, window hidden).
    void ReleaseAll(const UiTree& tree);

    engine::Vec2 Hover() const { return hover_; }

  private:
    void PointerNow(const UiTree& tree, engine::Vec2 pixel, int phase);
    void KeyDown(SDL_Keycode key, const UiTree& tree, Uint16 mods);
    void ReleaseNow(const UiTree& tree);
    void PadButton(Uint8 button, const UiTree& tree);

    engine::World& world_;
    UiInput& ui_;
    HouseAdOverlay& ad_;
    WindowDevice* device_;
    SDL_GameController* pad_ = nullptr;
    engine::Vec2 hover_{-1.0f};
    engine::Vec2 padStick_{0.0f};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::unordered_set<std::string> keys_;
    std::function<void(const RouterInput&)> listener_;
    bool live_ = true;
};

}  // namespace frontend
