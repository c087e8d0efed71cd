#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class World;
}  // namespace engine

namespace sim {

// Presses the screens' buttons the way a player does: accepts the terms, starts each level
// with the reinforcement bonus (plain play when that does not start it), takes the bonus a
// result screen offers, waits out the ads, closes the rate-us panel and goes on with next.
// Every press is a click on a button that is shown and accepts input, delivered as the front
// end delivers one, and presses are spaced by a player's reaction time.
class ScreenPilot {
  public:
    // Real seconds between two presses.
    static constexpr double kReaction = 0.5;
    // How long a player waits behind the ad loading panel before closing it.
    static constexpr double kPanelPatience = 10.0;
    // How long after the bonus start a level that has not started is started plainly.
    static constexpr double kBonusStartPatience = 8.0;

    // `adShowing` tells whether a full-screen ad covers the game now.
    ScreenPilot(engine::World& world, std::function<bool()> adShowing);

    // Called after every frame.
    void Update();

    int BonusPresses() const { return bonusPresses_; }

  private:
    engine::Button* Shown(const std::string& name) const;
    bool Press(const std::string& name);
    bool Accepting(const std::string& name) const;

    engine::World& world_;
    std::function<bool()> adShowing_;
    double lastPress_ = -1e9;
    double panelSince_ = -1.0;
    // Per showing of the start screen and of the result screen.
    bool startShown_ = false;
    bool bonusStartPressed_ = false;
    double bonusStartAt_ = 0.0;
    bool resultShown_ = false;
    bool resultBonusPressed_ = false;
    int bonusPresses_ = 0;
    bool termsUp_ = true;                   // until the first look shows otherwise
    std::vector<engine::Button*> buttons_;  // shown ones, as of this update
};

}  // namespace sim
