/*
 * Checks the log line that tells how many whole days have passed since the stored LastOpen time,
 * first on a lone behaviour with a set clock and then through the settings button of the game
 * scene.
 */
#include "screens/NewTerms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/world/Prefs.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "support/FindUi.h"
#include "support/GameSceneWorld.h"
#include "support/Installed.h"
#include "support/TestWorld.h"

namespace {

TEST(NewTermsTest, LogsTheWholeDaysSinceTheLastOfferAndNothingWithoutAReadableDate) {
    using namespace std::chrono;
    testing_support::TestWorld t;
    const platform::LocalTime now = local_days{year{2026} / 12 / 24} + hours{13};
    testing_support::Installed<platform::SettableClock> clock{now};
    NewTerms& terms = t.Create("NewTerms").AddBehaviour<NewTerms>();

    // The empty entry means that the key is not stored at all. The other two are a date in another
    // format and 30 February, a day that does not exist.
    for (const char* unreadable : {"", "24.12.2026 13:00", "2026-02-30T10:00:00"}) {
        if (*unreadable) engine::Prefs::SetString("LastOpen", unreadable);
        terms.Time();
        EXPECT_EQ(t.log.Count("days1"), 0u) << unreadable;
    }

    // 3 days and 23 hours count as 3, since a day that has begun is not rounded up.
    engine::Prefs::SetString("LastOpen", platform::Clock::ToText(now - days{3} - hours{23}));
    terms.Time();
    ASSERT_GE(t.log.Lines().size(), 2u);
    EXPECT_EQ(t.log.Lines()[t.log.Lines().size() - 2], "days1 3");
    EXPECT_EQ(t.log.Lines().back(), "days1 ");
}

// The scene binds the diagnostic to the settings button.
TEST(NewTermsTest, OpeningTheSettingsLogsTheDaysSinceTheLastOffer) {
    testing_support::GameSceneWorld g;
    engine::Prefs::SetString("LastOpen",
                             platform::Clock::ToText(g.clock->Now() - std::chrono::days{5}));
    g.Load();
    testing_support::Named<engine::Button>("SettingsButton").Click();
    EXPECT_TRUE(g.t.log.Contains("days1 5"));
    EXPECT_TRUE(testing_support::Named<engine::Image>("Settings").GetObject().ActiveSelf());
}

}  // namespace
