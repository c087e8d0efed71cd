/*
 * Checks how the answer to the terms is stored and passed on to the ad service. Each test plays
 * one or more starts of the game in the same world, so stored answers and recorded consents carry
 * over from one start to the next. Accept and Deny each send the answer at once, and a later start
 * sends it again without showing the panel.
 */
#include "screens/TermsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/world/Prefs.h"
#include "platform/BuildSettings.h"
#include "platform/Device.h"
#include "platform/RecordingAdService.h"
#include "support/Installed.h"
#include "support/TestWorld.h"

namespace {

class TermsServiceTest : public ::testing::Test {
  protected:
    // The build settings are shared by the whole process, so the address set by one test must not
    // reach the next.
    void TearDown() override { platform::BuildSettings::Unset(); }

    // One start of the game: the panel as the scene authors it (shown) and its behaviour.
    struct Start {
        engine::SceneObject* panel;
        TermsService* terms;
    };
    Start StartGame() {
        engine::SceneObject& panel = t.Create("TermsPanel");
        auto& terms = t.Create("Terms").AddBehaviour<TermsService>();
        // Set before the frame runs, because that frame is where the behaviour hides the panel of
        // a player who has already answered.
        terms.TargetObject = &panel;
        t.RunFrames(1);
        return {&panel, &terms};
    }

    testing_support::TestWorld t;
    testing_support::Installed<platform::RecordingAdService> ads;
    testing_support::Installed<platform::RecordingDevice> device;
};

TEST_F(TermsServiceTest, AcceptingHidesThePanelAndEveryLaterStartSendsConsent) {
    Start first = StartGame();
    EXPECT_TRUE(first.panel->ActiveSelf());
    EXPECT_TRUE(ads->consents.empty()) << "no consent before the player answers";

    first.terms->Accept();
    EXPECT_FALSE(first.panel->ActiveSelf());
    EXPECT_EQ(ads->consents, std::vector<bool>{true});
    EXPECT_EQ(engine::Prefs::GetInt("TermsServiceAccept"), 1);

    Start later = StartGame();
    EXPECT_FALSE(later.panel->ActiveSelf());
    // The first entry comes from Accept, the second from the new start.
    EXPECT_EQ(ads->consents, (std::vector<bool>{true, true}));

    engine::Prefs::DeleteAll();  // the settings' reset
    Start afterReset = StartGame();
    EXPECT_TRUE(afterReset.panel->ActiveSelf());
    // With the answer deleted the panel is back and nothing is sent, so the count stays at 2.
    EXPECT_EQ(ads->consents.size(), 2u);
}

TEST_F(TermsServiceTest, DecliningIsRememberedAndNeverTurnsIntoConsent) {
    Start first = StartGame();
    first.terms->Deny();
    EXPECT_TRUE(first.panel->ActiveSelf()) << "the scene's decline button hides the panel";
    EXPECT_EQ(ads->consents, std::vector<bool>{false});
    EXPECT_EQ(engine::Prefs::GetInt("TermsServiceAccept"), 0);
    // A refusal is stored as 0, which an unset key reads as too. This second key is what tells an
    // answer from none.
    EXPECT_TRUE(engine::Prefs::HasKey("TermsServiceShow"));

    Start later = StartGame();
    EXPECT_FALSE(later.panel->ActiveSelf());
    EXPECT_EQ(ads->consents, (std::vector<bool>{false, false}));
}

TEST_F(TermsServiceTest, TheLinkOpensThePrivacyPolicyOfTheSettings) {
    platform::BuildSettings settings;
    settings.privacyPolicyAddress = "https://islands.test/privacy";
    platform::BuildSettings::Set(settings);
    // The settings have to be in place before the link is pressed, and the recording device keeps
    // the address instead of opening it.
    StartGame().terms->TermsofService();
    EXPECT_EQ(device->openedUrls, std::vector<std::string>{"https://islands.test/privacy"});
}

}  // namespace
