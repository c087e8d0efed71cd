#pragma once

#include "engine/base/EventList.h"

// The player's money and the one place that changes it. The bank is kept from level to level
// and buys skins; the level's money is what the level under way has picked up, banked when
// the level is won and forfeited when it is not. Both are stored preferences ("Money" and
// "ExtraMoney"), and both stop at the int limits instead of wrapping. Screens show them and
// redraw when told of a change.
class Wallet {
  public:
    static int Banked();
    static int LevelMoney();

    static void Add(int amount);
    static void Multiply(int factor);
    static void Bank();
    static void Forfeit();
    // Takes `cost` from the bank when it holds that much; says whether it did.
    static bool Spend(int cost);

    // Told after every change; a view adds itself with itself as the owner.
    static engine::EventList<>& OnChange();
};
