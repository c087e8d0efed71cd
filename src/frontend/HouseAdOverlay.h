#pragma once

#include <imgui.h>

#include "engine/Math.h"
#include "frontend/UiLayout.h"

namespace platform {
class LocalAdService;
}

namespace frontend {

// The local ad service's house ad, full screen over the game while it is shown: its title and
// line, the countdown to the reward, a close button (a skip until the reward is earned) and
// the click-through. The player's input goes to it alone meanwhile.
class HouseAdOverlay {
  public:
    // The local service when it is the one installed and shows an ad, else nullptr.
    static platform::LocalAdService* Showing();

    void Draw(ImDrawList& list, ImFont* font, engine::Vec2 screen);
    // A press while the ad shows: on the close button closes it, on the click-through opens
    // its page; anywhere else nothing. True when an ad was showing (the press is spent).
    bool Press(engine::Vec2 pixel);
    // Escape or a gamepad's B.
    bool Close();

  private:
    PixelRect close_{};
    PixelRect click_{};
};

}  // namespace frontend
