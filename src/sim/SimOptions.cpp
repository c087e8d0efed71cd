/*
 * Converts ad modes to and from their option names through one table, so both directions agree. A
 * new mode needs a row here and an entry in SimCommand's list of modes.
 */
#include "sim/SimOptions.h"

namespace sim {

namespace {
struct Named {
    AdsMode mode;
    const char* name;
};
constexpr Named kModes[] = {{AdsMode::Watch, "watch"},
                            {AdsMode::Cancel, "cancel"},
                            {AdsMode::Click, "click"},
                            {AdsMode::Fail, "fail"},
                            {AdsMode::Offline, "offline"}};
}  // namespace

std::optional<AdsMode> AdsModeFromName(const std::string& name) {
    for (const Named& m : kModes)
        if (name == m.name) return m.mode;
    // Matching is exact, so "Watch" with a capital finds no mode.
    return std::nullopt;
}

const char* AdsModeName(AdsMode mode) {
    for (const Named& m : kModes)
        if (mode == m.mode) return m.name;
    return "?";
}

}  // namespace sim
