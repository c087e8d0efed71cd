#pragma once

#include <imgui.h>

#include <functional>
#include <string>

#include "engine/base/Math.h"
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
    // Where the close button and the click-through lie on a screen of this size (Draw does it;
    // a replay without drawing calls it after each frame so that presses land alike).
    void Layout(engine::Vec2 screen);
    // A press while the ad shows: on the close button closes it, on the click-through opens
    // its page; anywhere else nothing. True when an ad was showing (the press is spent).
    bool Press(engine::Vec2 pixel);
    // Escape or a gamepad's B.
    bool Close();

    // The ad's own labels (AD_LABEL, AD_SKIP, AD_OPEN) in the player's language: the game's
    // texts for a key, or an empty text where it has none (the English one is used then).
    using Texts = std::function<std::string(const std::string& key)>;
    void SetTexts(Texts texts) { texts_ = std::move(texts); }
    std::string Label(const std::string& key, const char* fallback) const;

  private:
    PixelRect close_{};
    PixelRect click_{};
    Texts texts_;
};

}  // namespace frontend
