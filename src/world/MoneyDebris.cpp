#include "world/MoneyDebris.h"

#include "engine/Log.h"
#include "platform/Device.h"
#include "screens/InGameUI.h"
#include "screens/StoredKeys.h"

void MoneyDebris::Deactivate() {
    if (!GetObject().ActiveSelf()) return;
    if (StoredKeys::VibrationOn()) {
        platform::Services::GetDevice().Vibrate();
        engine::Log::Write("vibration");
    }
    if (InGameUI::Instance) InGameUI::Instance->TakeChest(count);
    Deactivator::Deactivate();
}
