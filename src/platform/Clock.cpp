/*
 * Converts local times to and from a fixed 19-character text and reads the system's local time.
 * ToText and FromText must keep the same layout, since FromText checks the separators by position
 * and refuses anything else.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

namespace platform {

namespace {
// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> Digits(std::string_view text, size_t pos, size_t digits) {
    // Checked first so that the loop cannot index past the end. Signs and spaces are refused as
    // well, as only '0' to '9' pass.
    if (pos + digits > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
}  // namespace

std::string Clock::ToText(LocalTime time) {
    using namespace std::chrono;
    // Rounds down to midnight, also for times before 1970, so the remainder is a time of day from
    // 00:00:00 to 23:59:59.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<LocalTime> Clock::FromText(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                              day{static_cast<unsigned>(*d)}};
    // The digits alone would let 2026-02-30 through; date.ok() refuses it because it knows the
    // length of each month.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return local_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
}

LocalTime LocalClock::Now() const {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 126 and 11 become December 2026. The fields
    // are joined without any zone conversion, as localtime_r has already applied it.
    const year_month_day date{year{local.tm_year + 1900},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // A leap second reads as the last ordinary one.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{second};
}

}  // namespace platform
