/*
 * Checks the bonuses a player gets for watching an ad, above all the money multiplier at a level's
 * end. Each test starts the ad harness, makes an ad ready, asks for a bonus and plays the
 * service's notes, then reads the stored money, the events or the button. The stored money and
 * multiplier index are set before the request, as the reward is worked out from them.
 */
#include "ads/AdBonus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/world/Prefs.h"
#include "levels/Generator.h"
#include "levels/ScoreMenu.h"
#include "screens/StoredKeys.h"
#include "support/AdHarness.h"
#include "support/CaseName.h"
#include "support/EventParam.h"
#include "support/TestWorld.h"

namespace {

using testing_support::AdHarness;

class AdBonusTest : public ::testing::Test {
  public:
    // A result screen at a level's end, not showing.
    ScoreMenu& Menu() {
        engine::SceneObject& o = t.Create("ScoreMenu");
        // Hidden before the menu is added, so a test can fill in its fields first and show it
        // later.
        o.SetActive(false);
        auto& menu = o.AddBehaviour<ScoreMenu>();
        menu.RewardMoney = &t.Create("RewardMoney").AddBehaviour<engine::Button>();
        return menu;
    }

    // The world has to be declared before the harness, which is built from it: members are created
    // in this order and destroyed in reverse.
    testing_support::TestWorld t;
    AdHarness h{t};
};

// The request receives the fixture, so that the menu case can build its screen in the running
// test's world.
struct OfflineCase {
    const char* name;
    std::function<void(AdBonusTest&)> request;
};

class OfflineBonusTest : public AdBonusTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineBonusTest, AsksForNoAdReportsNothingAndNeverRunsTheCallerCallbacks) {
    h.Start();
    h.Ready();
    bool closed = false;
    AdvertManager::OnClose.Add([&closed] { closed = true; });
    // An ad is ready by now, so the missing connection is what makes the request fail.
    h.device->reachability = platform::NetworkReachability::NotReachable;
    GetParam().request(*this);
    EXPECT_TRUE(h.EventNames().empty());
    EXPECT_TRUE(h.ads->shows.empty());
    EXPECT_FALSE(closed);

    // A later ad, asked for directly, does not run what the refused request left.
    h.device->reachability = platform::NetworkReachability::ViaCarrierDataNetwork;
    // This request adds no callback of its own; closed would turn true here if the refused one had
    // left its callback behind.
    AdvertManager::ShowRewardAd("later");
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_FALSE(closed);
}

INSTANTIATE_TEST_SUITE_P(
    Bonuses, OfflineBonusTest,
    ::testing::Values(
        OfflineCase{"StartUnitBonus", [](AdBonusTest&) { AdBonus::StartUnitBonus(nullptr); }},
        OfflineCase{"UnitsReward", [](AdBonusTest&) { AdBonus::UnitsReward(nullptr); }},
        OfflineCase{"MoneyReward", [](AdBonusTest& b) { b.Menu().MoneyReward(); }}),
    testing_support::CaseName{});

TEST_F(AdBonusTest, AWatchedMoneyAdMultipliesTheLevelsMoneyByTheShownMultiplier) {
    h.Start();
    h.Ready();
    engine::Prefs::SetInt(StoredKeys::ExtraMoney, 30);
    // Index 2 in the list below holds 3, so the 30 become 90. The menu is never shown in this
    // test, so the index is not moved on.
    engine::Prefs::SetInt(StoredKeys::XRewardMoneyStage, 2);
    ScoreMenu& menu = Menu();
    menu.XRewardMoney = {2, 2, 3, 5, 7, 2};
    menu.MoneyReward();
    // The button is locked as soon as the ad is asked for and stays locked after the payment.
    EXPECT_FALSE(menu.RewardMoney->interactable);
    ASSERT_EQ(h.EventNames(),
              (std::vector<std::string>{"video_ads_available", "video_ads_started"}));
    const platform::EventParams& asked = h.events->events[0].event.params;
    EXPECT_EQ(testing_support::Param<std::string>(asked, "placement"), "more_money_on_end_stage");
    EXPECT_EQ(testing_support::Param<std::string>(asked, "result"), "success");
    EXPECT_EQ(testing_support::Param<bool>(asked, "connection"), true);

    h.Play({"displayed", "reward", "hidden"});
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ExtraMoney), 90);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::MoneyRewarded), 1);
    EXPECT_FALSE(menu.RewardMoney->interactable);
}

struct MultiplierCase {
    const char* name;
    std::vector<int> multipliers;
    int stored;  // the index before the level end, which moves it on by one
    const char* shown;
    int paid;  // for 30
};

class MoneyMultiplierTest : public AdBonusTest,
                            public ::testing::WithParamInterface<MultiplierCase> {};

// The index moves on by one when the menu is shown, and the button text and the payment must both
// use the new one. Stored 1 becomes 2 and picks the 3 in the first list: "x3", and 30 becomes 90.
// An index past the end takes the last entry, and an empty list counts as 1.
TEST_P(MoneyMultiplierTest, TheBonusPaysTheMultiplierItsButtonShows) {
    const MultiplierCase& c = GetParam();
    h.Start();
    h.Ready();
    engine::Prefs::SetInt(StoredKeys::ExtraMoney, 30);
    engine::Prefs::SetInt(StoredKeys::XRewardMoneyStage, c.stored);
    ScoreMenu& menu = Menu();
    menu.XRewardMoneyText = &t.Create("Multiplier").AddBehaviour<engine::TextElement>();
    // A placeholder, so the check below fails if showing the menu writes no text.
    menu.XRewardMoneyText->text = "x?";
    menu.XRewardMoney = c.multipliers;
    // The stage and the win are set before the menu is activated, because activating it is what
    // runs the level's end.
    menu.stage = 5;
    menu.Win = true;
    menu.GetObject().SetActive(true);
    EXPECT_EQ(menu.XRewardMoneyText->text, c.shown);

    menu.MoneyReward();
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ExtraMoney), c.paid);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MoneyMultiplierTest,
    ::testing::Values(MultiplierCase{"WithinTheList", {2, 2, 3, 5, 7, 2}, 1, "x3", 90},
                      MultiplierCase{"PastTheEndTakesTheLast", {2, 3}, 3, "x3", 90},
                      MultiplierCase{"AListOfOne", {4}, 0, "x4", 120},
                      MultiplierCase{"AnEmptyListPaysOnce", {}, 2, "x1", 30}),
    testing_support::CaseName{});

TEST_F(AdBonusTest, AMoneyAdClosedEarlyOrEndingAfterTheScreenIsGoneGivesNothing) {
    h.Start();
    h.Ready();
    engine::Prefs::SetInt(StoredKeys::ExtraMoney, 30);
    Menu().MoneyReward();
    // No reward note comes before the close, so neither the money nor the rewarded mark may
    // change.
    h.Play({"displayed", "hidden"});
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ExtraMoney), 30);
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::MoneyRewarded), 0);

    // The first ad is used up, so the second half needs a new one.
    h.Ready();
    ScoreMenu& menu = Menu();
    menu.MoneyReward();
    engine::Destroy(menu.GetObject());  // the scene was loaded afresh meanwhile
    // Lets the destruction take effect before the ad ends, so the reward arrives with no menu left
    // to pay it.
    t.RunFrames(1);
    h.Play({"displayed", "reward", "hidden"});
    EXPECT_EQ(engine::Prefs::GetInt(StoredKeys::ExtraMoney), 30);
    EXPECT_FALSE(t.log.Contains("GetMoreMoney"));
}

}  // namespace
