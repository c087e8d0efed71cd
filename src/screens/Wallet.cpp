/*
 * Keeps both sums in the stored preferences and holds no copy, so a read gives the current stored
 * value. Each change is written first and announced through OnChange afterwards, so views that
 * redraw read the new sums.
 */
#include "screens/Wallet.h"

#include "engine/base/ClassState.h"
#include "engine/base/Math.h"
#include "engine/world/Prefs.h"
#include "screens/StoredKeys.h"

using engine::Prefs;

namespace {
const bool registered = [] {
    engine::ClassState::Register("Wallet", [] { Wallet::OnChange().Clear(); });
    return true;
}();
}  // namespace

engine::EventList<>& Wallet::OnChange() {
    // Built on first use, so it exists whenever a view registers, whatever the order of static
    // initialisation.
    static engine::EventList<> views;
    return views;
}

int Wallet::Banked() {
    return Prefs::GetInt(StoredKeys::Money);
}

int Wallet::LevelMoney() {
    return Prefs::GetInt(StoredKeys::ExtraMoney);
}

void Wallet::Add(int amount) {
    StoredKeys::Add(StoredKeys::ExtraMoney, amount);
    OnChange().Invoke();
}

void Wallet::Multiply(int factor) {
    // Exact while the product is an int; beyond, it stops at the limits.
    Prefs::SetInt(StoredKeys::ExtraMoney,
                  engine::SaturatingInt(static_cast<double>(LevelMoney()) * factor));
    OnChange().Invoke();
}

void Wallet::Bank() {
    StoredKeys::Add(StoredKeys::Money, LevelMoney());
    // Cleared only after it was added: 100 banked and 30 picked up become 130 and 0, announced
    // once.
    Prefs::SetInt(StoredKeys::ExtraMoney, 0);
    OnChange().Invoke();
}

void Wallet::Forfeit() {
    Prefs::SetInt(StoredKeys::ExtraMoney, 0);
    OnChange().Invoke();
}

bool Wallet::Spend(int cost) {
    const int money = Banked();
    // A cost equal to the bank is accepted and leaves 0. A refusal writes and announces nothing.
    if (money < cost) return false;
    Prefs::SetInt(StoredKeys::Money, money - cost);
    OnChange().Invoke();
    return true;
}
