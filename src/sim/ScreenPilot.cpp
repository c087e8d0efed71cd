/*
 * Looks at which screens are up after a frame and queues at most one button click for them. Update
 * first refreshes the record of what is showing, then leaves early while an ad covers the game,
 * the reaction time has not passed or a stage is being played. Only after that does it collect the
 * buttons that Shown and Press search by name. The order of its branches is the priority of the
 * screens: loading panel, terms, rate-us panel, start screen, result.
 */
#include "sim/ScreenPilot.h"

#include "engine/ui/Button.h"
#include "engine/world/World.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "levels/ScoreMenu.h"
#include "screens/InGameUI.h"
#include "screens/StartScreen.h"

namespace sim {

namespace {

bool Active(const engine::Ref<engine::SceneObject>& o) {
    return o && o->ActiveInHierarchy();
}
}  // namespace

ScreenPilot::ScreenPilot(engine::World& world, std::function<bool()> adShowing)
    : world_(world), adShowing_(std::move(adShowing)) {}

// Searches the list gathered by the current Update, so it must not be called before that list is
// refreshed: the raw pointers are not kept valid between frames.
engine::Button* ScreenPilot::Shown(const std::string& name) const {
    for (engine::Button* b : buttons_)
        if (b->GetObject().Name() == name && b->Accepts()) return b;
    return nullptr;
}

bool ScreenPilot::Accepting(const std::string& name) const {
    return Shown(name) != nullptr;
}

// True means the click was queued, not that it has taken effect. The event holds a Ref and tests
// it when it runs, since the button may be gone by then. A failed lookup leaves the reaction timer
// alone.
bool ScreenPilot::Press(const std::string& name) {
    engine::Button* button = Shown(name);
    if (!button) return false;
    lastPress_ = world_.RealSeconds();
    engine::Ref<engine::Button> ref{button};
    world_.PostUiEvent([ref] {
        if (ref) ref->Click();
    });
    return true;
}

void ScreenPilot::Update() {
    using Varn::IslandsNamespace::LevelManager;
    const double now = world_.RealSeconds();
    if (!LevelManager::Instance) return;
    LevelManager& manager = *LevelManager::Instance;

    const bool panel = InGameUI::Instance && Active(InGameUI::Instance->AdsLoadingPanel);
    // A negative time marks the panel as down, so each new showing starts its own wait.
    if (!panel) panelSince_ = -1.0;
    if (panel && panelSince_ < 0.0) panelSince_ = now;

    const bool startScreen = manager.generator && manager.generator->screenStart &&
                             manager.generator->screenStart->GetObject().ActiveInHierarchy();
    // The old values are kept because the flags are overwritten before the check for a newly shown
    // screen below.
    const bool wasStart = startShown_, wasResult = resultShown_;
    if (startScreen && !startShown_) bonusStartPressed_ = false;
    startShown_ = startScreen;
    const bool result = manager.menu && manager.menu->GetObject().ActiveInHierarchy();
    if (result && !resultShown_) resultBonusPressed_ = false;
    resultShown_ = result;

    // A screen that has just come up is read before anything on it is pressed.
    if ((startScreen && !wasStart) || (result && !wasResult)) lastPress_ = now;
    if (adShowing_ && adShowing_()) return;  // the ad covers the screen
    if (now - lastPress_ < kReaction) return;
    // While a stage is played nothing but the joystick is used.
    if (!startScreen && !result && !panel && !termsUp_) return;
    buttons_ = engine::FindAll<engine::Button>();
    termsUp_ = Accepting("Accept");
    if (panel) {
        // The return below holds even while still waiting, so nothing else is pressed while the
        // panel is up.
        if (now - panelSince_ >= kPanelPatience) Press("Close");
        return;
    }
    if (termsUp_) {  // the terms come first, on the first start
        Press("Accept");
        return;
    }
    if (Accepting("Later")) {  // the rate-us panel
        Press("Later");
        return;
    }
    if (startScreen) {
        if (!bonusStartPressed_) {
            if (Press("PlayWithBonus")) {
                bonusStartPressed_ = true;
                bonusStartAt_ = now;
                ++bonusPresses_;
            }
        } else if (now - bonusStartAt_ >= kBonusStartPatience) {
            Press("Play");
        }
        return;
    }
    if (result) {
        if (!resultBonusPressed_) {
            // One bonus is taken per showing, units before money. Next then waits for a later
            // update, after the reaction time.
            for (const char* bonus : {"RewardUnits", "RewardMoney"}) {
                if (Press(bonus)) {
                    resultBonusPressed_ = true;
                    ++bonusPresses_;
                    return;
                }
            }
        }
        Press("Next");
    }
}

}  // namespace sim
