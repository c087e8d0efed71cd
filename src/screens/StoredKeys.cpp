/*
 * Builds the per-skin key and wraps reads and updates of stored integers, so that callers get
 * usable values and counters that do not wrap.
 */
#include "screens/StoredKeys.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/world/Prefs.h"

std::string StoredKeys::UnlockedSkin(int index) {
    return "UnlockedSkin" + std::to_string(index);
}

int StoredKeys::LevelsWon() {
    return std::max(0, engine::Prefs::GetInt(Level));
}

int StoredKeys::ChosenSkin(int skinCount) {
    const int skin = engine::Prefs::GetInt(ActiveSkin);
    // With 4 skins, a stored 3 is returned as it is, while 4 and -1 both give 0.
    return skin >= 0 && skin < skinCount ? skin : 0;
}

int StoredKeys::Count(const char* key) {
    const int value =
        engine::Prefs::HasKey(key) ? engine::SaturatingAdd(engine::Prefs::GetInt(key), 1) : 1;
    engine::Prefs::SetInt(key, value);
    return value;
}

int StoredKeys::Add(const char* key, int amount) {
    const int value = engine::SaturatingAdd(engine::Prefs::GetInt(key), amount);
    engine::Prefs::SetInt(key, value);
    return value;
}
