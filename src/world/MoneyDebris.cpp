/*
 * Pays out only while the chest is active; the base call then hides it, so a repeated call pays
 * nothing.
 */
#include "world/MoneyDebris.h"

#include "screens/InGameUI.h"
#include "screens/StoredKeys.h"

void MoneyDebris::Deactivate() {
    if (!GetObject().ActiveSelf()) return;
    StoredKeys::VibrateIfOn();
    if (InGameUI::Instance) InGameUI::Instance->TakeChest(count);
    Deactivator::Deactivate();
}
