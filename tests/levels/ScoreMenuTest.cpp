/*
 * Drives the result screen of a loaded game scene through won and lost stages and checks its
 * texts, progress bar, markers, bonus buttons, sounds and rating panel. A test sets the stage and
 * the outcome, activates the screen and then lets the world run until the sequence is over. What
 * must outlast one showing, such as the multiplier index or the date of the last rating offer,
 * lives in Prefs, so several tests show the same screen repeatedly. A finished win leaves the time
 * scale at 0, which has to be set back before the next showing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/look/Audio.h"
#include "engine/world/Prefs.h"
#include "engine/world/Time.h"
#include "support/GameSceneWorld.h"

using testing_support::GameSceneWorld;

namespace {

// Only the opening tag; the expected texts add the gain and the closing tag themselves.
const std::string kOrange = "<color=#FC880C>";

// The scene's result screen, shown the way the level flow shows it.
struct ScoreMenuTest : ::testing::Test {
    GameSceneWorld g;
    void SetUp() override { g.Load(); }

    ScoreMenu& Menu() { return g.Menu(); }
    // The outcome has to be in place before SetActive, because activating the screen starts its
    // sequence: the bar and the markers are already checked right after this call. Taking the
    // audio requests first discards older sounds, so a later Clips() reports this showing alone.
    void Show(int stage, bool win) {
        Menu().stage = stage;
        Menu().Win = win;
        Menu().Lose = !win;
        engine::Audio::TakeRequests();
        Menu().GetObject().SetActive(true);
    }
    // Shows a won stage, runs its sequence to the end and hides the screen again.
    void WinAndClose(int stage) {
        Show(stage, true);
        // Gives up after 5 seconds without failing, so callers have to check the outcome
        // themselves.
        g.t.RunUntil([&] { return Menu().NextButton->Accepts(); }, 5.0);
        Menu().GetObject().SetActive(false);
        // The won sequence ends with the time scale at 0. Left so, the next showing would start in
        // a stopped world.
        engine::Time::SetTimeScale(1.0f);
    }
    std::vector<bool> Markers() {
        std::vector<bool> shown;
        for (const auto& m : Menu().Stages) shown.push_back(m->ActiveSelf());
        return shown;
    }
    // Takes the requests out of the audio queue, so a second call does not return the same clips
    // again. Button clicks are left out to keep the expected lists down to the sequence's own
    // sounds.
    static std::vector<std::string> Clips() {
        std::vector<std::string> names;
        for (const engine::AudioRequest& r : engine::Audio::TakeRequests())
            if (r.kind == engine::AudioRequest::Kind::PlayOneShot && r.clip.name != "click")
                names.push_back(r.clip.name);
        return names;
    }
};

TEST_F(ScoreMenuTest, StatisticsShowTheUnitsBonusGainsInOrangeOnlyAfterAWinWithoutBonus) {
    struct Case {
        const char* name;
        bool win;
        bool bonusTaken;
        bool orange;
    };
    // The lost stage last: its screen hides the bonus buttons until the scene is loaded anew.
    for (const Case c :
         {Case{"won", true, false, true}, Case{"won, bonus taken", true, true, false},
          Case{"lost", false, false, false}}) {
        SCOPED_TRACE(c.name);
        Show(2, c.win);
        // The bonus is taken before SetStats, which then writes the plain numbers without the
        // orange gains.
        if (c.bonusTaken) Menu().RewardUnits->Click();
        Menu().SetStats(2, 3, 5);
        const std::string plus1 = c.orange ? kOrange + "+1</color>" : "";
        const std::string plus4 = c.orange ? kOrange + "+4</color>" : "";
        const std::string plus20 = c.orange ? kOrange + "+20</color>" : "";
        EXPECT_EQ(Menu().SizeText->text, "3" + plus1);
        EXPECT_EQ(Menu().ArmyCountText->text, "3" + plus4);
        EXPECT_EQ(Menu().InfluenceText->text, "5" + plus20);
        EXPECT_EQ(Menu().Score->text, "48") << "47.5 rounds away from zero";
        Menu().GetObject().SetActive(false);
        engine::Time::SetTimeScale(1.0f);
    }
}

// ScoreOf is static and needs no scene. The expected values fit weights of 10, 5 and 2.5: 2, 3 and
// 5 give 20 + 15 + 12.5 = 47.5, hence 48, and an influence of -1 gives -2.5, hence -3. With
// INT_MAX or INT_MIN the product leaves the int range, and the result stays at the limit instead
// of wrapping round.
TEST(ScoreRounding, AHalfGoesAwayFromZeroAndHugeScoresStopAtTheIntLimit) {
    struct Case {
        int size, army, influence, score;
    };
    for (const Case c :
         {Case{2, 3, 5, 48}, Case{0, 0, 1, 3}, Case{0, 0, 3, 8}, Case{0, 0, -1, -3},
          Case{1, 1, 0, 15}, Case{0, 0, INT_MAX, INT_MAX}, Case{INT_MIN, 0, 0, INT_MIN}}) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.army << " " << c.influence);
        EXPECT_EQ(ScoreMenu::ScoreOf(c.size, c.army, c.influence), c.score);
    }
}

TEST_F(ScoreMenuTest, AWonThirdStageAddsItsMarkerAndGrowsTheBarByAFifthThenStopsTheWorld) {
    // A stored 0 leaves vibration on, as the single vibration counted below shows.
    engine::Prefs::SetInt("Vibro", 0);
    Show(3, true);
    // Before the sequence runs, the screen shows the state from before this win: two markers and
    // 2/5 of the bar. The third marker and 3/5 are there once the next button is enabled.
    EXPECT_EQ(Markers(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_NEAR(Menu().Progress->Value(), 0.4f, 1e-5f);
    EXPECT_FALSE(Menu().NextButton->interactable);
    EXPECT_FALSE(Menu().RewardMoney->GetObject().ActiveSelf());
    EXPECT_TRUE(Menu().RewardUnits->GetObject().ActiveSelf());
    EXPECT_EQ(g.device->vibrations, 1);
    g.t.RunSeconds(1.0);
    // Caught partway, to show that the bar moves gradually and that the world still runs
    // meanwhile.
    const float midway = Menu().Progress->Value();
    EXPECT_GT(midway, 0.4f);
    EXPECT_LT(midway, 0.6f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(g.t.RunUntil([&] { return Menu().NextButton->interactable; }, 3.0));
    EXPECT_EQ(Markers(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_NEAR(Menu().Progress->Value(), 0.6f, 1e-5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The sequence clears the flag, so Show has to set it again for every win.
    EXPECT_FALSE(Menu().Win);
    EXPECT_TRUE(Menu().RewardUnits->interactable);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"stage_win", "progress", "get_stage"}));
    EXPECT_FALSE(Menu().RateUsMenu->ActiveSelf());
}

TEST_F(ScoreMenuTest, ALostStageDrainsTheBarAndOffersNoBonus) {
    Show(2, false);
    EXPECT_EQ(Markers(), (std::vector<bool>(5, false)));
    // A lost stage 2 starts from 2/5, the share a won stage 2 would end on, and drains to 0.
    // Unlike after a win, the next button works at once and the time scale stays at 1.
    EXPECT_NEAR(Menu().Progress->Value(), 0.4f, 1e-5f);
    EXPECT_TRUE(Menu().NextButton->Accepts());
    EXPECT_FALSE(Menu().RewardMoney->GetObject().ActiveSelf());
    EXPECT_FALSE(Menu().RewardUnits->GetObject().ActiveSelf());
    g.t.RunSeconds(1.0);
    EXPECT_GT(Menu().Progress->Value(), 0.0f);
    EXPECT_LT(Menu().Progress->Value(), 0.4f);
    g.t.RunSeconds(4.0);
    EXPECT_EQ(Menu().Progress->Value(), 0.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"stage_lose"}));
}

// Level end after level end: the shown multiplier climbs through entries 1 to 4 and stays;
// after a granted money bonus it starts again at entry 0. Out-of-range stored indices play
// as the nearest entry.
TEST_F(ScoreMenuTest, TheMoneyMultiplierClimbsLevelEndAfterLevelEnd) {
    struct Step {
        std::optional<int> stored;  // set before the level end
        int granted;                // "moneyrewarded" before it
        const char* shown;
        int storedAfter;
    };
    // With nothing stored the index counts as 0 and is raised to 1 before the text is chosen, so
    // entry 1 shows x2; entries 2, 3 and 4 show x3, x5 and x7. A grant puts the index back to 0,
    // whose text is x2 too, so x2 appears twice in a row. A stored 9 shows the last entry but is
    // not written back as 4, while -4 is taken as 0 and raised to 1.
    const Step steps[] = {{std::nullopt, 0, "x2", 1},
                          {std::nullopt, 0, "x3", 2},
                          {std::nullopt, 0, "x5", 3},
                          {std::nullopt, 0, "x7", 4},
                          {std::nullopt, 0, "x7", 4},
                          {std::nullopt, 1, "x2", 0},
                          {std::nullopt, 0, "x2", 1},
                          {9, 0, "x7", 9},
                          {-4, 0, "x2", 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        // Steps without a stored value go on from the index the step before left in Prefs, so the
        // order of the table matters.
        if (s.stored) engine::Prefs::SetInt("XRewardMoneyStage", *s.stored);
        engine::Prefs::SetInt("moneyrewarded", s.granted);
        WinAndClose(5);
        EXPECT_EQ(Menu().XRewardMoneyText->text, s.shown);
        EXPECT_EQ(engine::Prefs::GetInt("XRewardMoneyStage"), s.storedAfter);
        EXPECT_EQ(engine::Prefs::GetInt("moneyrewarded"), 0);
        // At a level end, stage 5, the money bonus takes the place of the units bonus offered
        // after earlier stages.
        EXPECT_TRUE(Menu().RewardMoney->GetObject().ActiveSelf());
        EXPECT_FALSE(Menu().RewardUnits->GetObject().ActiveSelf());
    }
}

TEST_F(ScoreMenuTest, AWonFifthStagePlaysTheNewLevelClipAndEachBonusButtonWorksOnce) {
    Show(5, true);
    g.t.RunUntil([&] { return Menu().NextButton->Accepts(); }, 5.0);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"stage_win", "progress", "new_level"}));
    // Set by hand so that the click can be seen clearing it: a new request must not start with an
    // earlier grant still marked.
    engine::Prefs::SetInt("moneyrewarded", 1);
    EXPECT_TRUE(Menu().RewardMoney->Click());
    EXPECT_EQ(engine::Prefs::GetInt("moneyrewarded"), 0);
    EXPECT_TRUE(Menu().isGetBonus);
    // The refused second click must not ask for another ad either, which the count of one below
    // confirms.
    EXPECT_FALSE(Menu().RewardMoney->Click());
    const std::vector<std::string> names = g.events->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "video_ads_available"), 1)
        << "one ad asked for";
}

TEST_F(ScoreMenuTest, TheRateUsPanelIsOfferedFromTheSecondLevelEndAtMostOnceInThreeDays) {
    using namespace std::chrono;
    const platform::LocalTime now = g.clock->Now();
    // Read once and expected as the stored date in each offered case, so the scene's clock must
    // stand still while the world runs.
    const std::string nowText = platform::Clock::ToText(now);
    struct Case {
        const char* name;
        int level;
        int rateUs;
        std::optional<std::string> lastOpen;
        int stage;
        bool offered;
    };
    // 71 hours is one hour short of three days and still blocks the offer. Exactly 72 hours allows
    // it, so the limit itself counts as past.
    const std::string twoDays = platform::Clock::ToText(now - hours{71});
    const std::string threeDays = platform::Clock::ToText(now - hours{72});
    const Case cases[] = {
        {"first level end", 0, 0, std::nullopt, 5, false},
        {"second level end, never shown", 1, 0, std::nullopt, 5, true},
        {"shown 2 days 23 hours ago", 1, 0, twoDays, 5, false},
        {"shown 3 days ago", 4, 0, threeDays, 5, true},
        {"unreadable date", 1, 0, std::string{"24/12/2026 13:00:00"}, 5, true},
        {"empty date", 1, 0, std::string{}, 5, true},
        {"store page opened", 3, 1, std::nullopt, 5, false},
        {"not a level end", 2, 0, std::nullopt, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty Prefs; otherwise the date stored by an offered case would
        // block the next offer.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("Level", c.level);
        engine::Prefs::SetInt("RateUs", c.rateUs);
        if (c.lastOpen) engine::Prefs::SetString("LastOpen", *c.lastOpen);
        WinAndClose(c.stage);
        EXPECT_EQ(Menu().RateUsMenu->ActiveSelf(), c.offered);
        // An offer stores the current time at once, whether or not the player rates. Without an
        // offer the stored date stays untouched.
        if (c.offered)
            EXPECT_EQ(engine::Prefs::GetString("LastOpen"), nowText);
        else
            EXPECT_EQ(engine::Prefs::GetString("LastOpen"), c.lastOpen.value_or(""));
        // Hides the panel again, so that an offer in one case is not taken for one in the next.
        Menu().CloseRateUs();
    }
}

TEST_F(ScoreMenuTest, TheRatingIsReportedAndAGoodOneOpensTheStorePage) {
    // The bad rating goes first, because RateUs and the opened page are not reset between the two
    // rounds.
    for (const int star : {2, 5}) {
        SCOPED_TRACE(star);
        Menu().RateUsMenu->SetActive(true);
        // The recorder keeps counting across both rounds, so only the difference tells what this
        // click sent.
        const int sends = g.events->sends;
        engine::SceneObject& panel = *Menu().RateUsMenu;
        engine::Button* button = nullptr;
        // The star buttons are found by their object names, Star2 and Star5, so renaming them in
        // the scene fails the assertion below.
        for (engine::Transform* child : panel.GetTransform().Children())
            if (child->GetObject().Name() == "Star" + std::to_string(star))
                button = child->GetObject().GetBehaviour<engine::Button>();
        ASSERT_NE(button, nullptr);
        button->Click();
        ASSERT_FALSE(g.events->events.empty());
        const platform::AnalyticsEvent& e = g.events->events.back().event;
        EXPECT_EQ(e.name, "rate_us");
        EXPECT_EQ(e.params.ToJson(),
                  R"({"show_reason":"new_player","rate_result":)" + std::to_string(star) + "}");
        EXPECT_EQ(g.custom->events.back().params, e.params);
        EXPECT_FALSE(Menu().RateUsMenu->ActiveSelf());
        const bool good = star >= 4;
        // The stored 1 is what keeps the panel from being offered again at later level ends. A bad
        // rating leaves it at 0.
        EXPECT_EQ(engine::Prefs::GetInt("RateUs"), good ? 1 : 0);
        EXPECT_EQ(g.events->sends, sends + (good ? 1 : 0));
        EXPECT_EQ(g.device->openedUrls.size(), good ? 1u : 0u);
    }
    EXPECT_EQ(g.device->openedUrls.at(0), "https://islands.example/store");
}

}  // namespace
