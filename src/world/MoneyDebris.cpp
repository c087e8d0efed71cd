#include "world/MoneyDebris.h"

#include "screens/InGameUI.h"
#include "screens/StoredKeys.h"
#include "screens/Vibration.h"

void MoneyDebris::Deactivate() {
    if (!GetObject().ActiveSelf()) return;
    Vibration::Vibrate();
    if (InGameUI::Instance) InGameUI::Instance->TakeChest(count);
    Deactivator::Deactivate();
}
