/*
 * Pins the text form of platform::Clock: local time is written as YYYY-MM-DDTHH:MM:SS, and
 * FromText gives a value back for that exact form only.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"

using platform::Clock;

namespace {

TEST(Clock, LocalTimeIsWrittenAsIso8601AndReadBack) {
    using namespace std::chrono;
    const platform::LocalTime t =
        local_days{year{2027} / 2 / 28} + hours{23} + minutes{5} + seconds{9};
    EXPECT_EQ(Clock::ToText(t), "2027-02-28T23:05:09");
    EXPECT_EQ(Clock::FromText("2027-02-28T23:05:09"), t);
    EXPECT_EQ(Clock::FromText("2028-02-29T00:00:00"), local_days{year{2028} / 2 / 29});
    // The real clock's reading must survive the round trip too, which holds only if Now() carries
    // nothing that the text drops.
    const platform::LocalClock local;
    const platform::LocalTime now = local.Now();
    EXPECT_EQ(Clock::FromText(Clock::ToText(now)), now);
}

TEST(Clock, TextsInAnyOtherFormOrWithImpossibleDatesReadAsNone) {
    // 2027 is no leap year, so its 29 February is refused although 2028-02-29 reads fine above.
    // The last text has the right length, but its sign must not pass as a digit of the year.
    for (const char* text : {"", "24.12.2026 13:19:33", "12/24/2026 1:19:33 PM",
                             "2026-12-24 13:19:33", "2026-12-24T13:19:33Z", "2026-12-24T13:19",
                             "2027-02-29T00:00:00", "2026-13-01T00:00:00", "2026-12-24T24:00:00",
                             "2026-12-24T13:60:00", "2026-12-24T13:19:3x", "+026-12-24T13:19:33"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Clock::FromText(text).has_value());
    }
}

}  // namespace
