/*
 * Reads and updates the stored preferences for the rest of the game. The reads turn whatever
 * integer is stored into one that callers can use directly as a count, a switch or an index, and
 * write nothing back. The counters go through SaturatingAdd before they store, so repeated adding
 * can't wrap round.
 */
#include "screens/StoredKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "platform/Device.h"

std::string StoredKeys::UnlockedSkin(int index) {
    return "UnlockedSkin" + std::to_string(index);
}

int StoredKeys::LevelsWon() {
    return std::max(0, engine::Prefs::GetInt(Level));
}

bool StoredKeys::VibrationOn() {
    return engine::Prefs::GetInt(Vibro) == 0;
}

void StoredKeys::VibrateIfOn() {
    if (!VibrationOn()) return;
    platform::Services::GetDevice().Vibrate();
    engine::Log::Write("vibration");
}

int StoredKeys::MoneyStage() {
    // A stored 7 reads as 4 and a stored -2 as 0, whereas ChosenSkin sends a bad index on either
    // side back to 0.
    return std::clamp(engine::Prefs::GetInt(XRewardMoneyStage), 0, MoneyStages - 1);
}

int StoredKeys::ChosenSkin(int skinCount) {
    const int skin = engine::Prefs::GetInt(ActiveSkin);
    return skin >= 0 && skin < skinCount ? skin : 0;
}

int StoredKeys::SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs two operands of the same sign, so the sign of b alone tells which limit was
    // crossed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int StoredKeys::SaturatingInt(double rounded) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(rounded)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

int StoredKeys::Count(const char* key) {
    const int value = engine::Prefs::HasKey(key) ? SaturatingAdd(engine::Prefs::GetInt(key), 1) : 1;
    engine::Prefs::SetInt(key, value);
    return value;
}

int StoredKeys::Add(const char* key, int amount) {
    const int value = SaturatingAdd(engine::Prefs::GetInt(key), amount);
    engine::Prefs::SetInt(key, value);
    return value;
}

void StoredKeys::Reset() {
    engine::Prefs::DeleteAll();
    engine::Log::Write("Reset");
    engine::Time::SetTimeScale(1.0f);
    engine::Scenes::Load(1);
}
