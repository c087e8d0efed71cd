/*
 * Reads the stored setting afresh on each call, so a change applies from the next vibration on.
 */
#include "screens/Vibration.h"

#include "engine/base/Log.h"
#include "engine/world/Prefs.h"
#include "platform/Device.h"
#include "screens/StoredKeys.h"

bool Vibration::Enabled() {
    return engine::Prefs::GetInt(StoredKeys::Vibro) == 0;
}

void Vibration::Vibrate() {
    if (!Enabled()) return;
    platform::Services::GetDevice().Vibrate();
    engine::Log::Write("vibration");
}
