/*
 * Pays a chest's money into the wallet once, while its object is still active.
 */
#include "world/MoneyDebris.h"

#include "screens/StoredKeys.h"
#include "screens/Vibration.h"
#include "screens/Wallet.h"

void MoneyDebris::Deactivate() {
    if (!GetObject().ActiveSelf()) return;
    Vibration::Vibrate();
    Wallet::Add(count);
    Deactivator::Deactivate();
}
