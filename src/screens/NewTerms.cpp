#include "screens/NewTerms.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/world/Prefs.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "screens/StoredKeys.h"

void NewTerms::Time() {
    const auto last = platform::Clock::FromText(engine::Prefs::GetString(StoredKeys::LastOpen));
    // Never offered, or a text this game did not write: nothing to tell.
    if (!last) return;
    const auto since = platform::Services::GetClock().Now() - *last;
    const auto days = std::chrono::duration_cast<std::chrono::days>(since).count();
    engine::Log::Write("days1 " + std::to_string(days));
    engine::Log::Write("days1 ");
}
