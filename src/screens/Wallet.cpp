#include "screens/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
    const int64_t money = int64_t{LevelMoney()} * factor;
    Prefs::SetInt(StoredKeys::ExtraMoney,
                  static_cast<int>(std::clamp<int64_t>(money, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max())));
    OnChange().Invoke();
}

void Wallet::Bank() {
    StoredKeys::Add(StoredKeys::Money, LevelMoney());
    Prefs::SetInt(StoredKeys::ExtraMoney, 0);
    OnChange().Invoke();
}

void Wallet::Forfeit() {
    Prefs::SetInt(StoredKeys::ExtraMoney, 0);
    OnChange().Invoke();
}

bool Wallet::Spend(int cost) {
    const int money = Banked();
    if (money < cost) return false;
    Prefs::SetInt(StoredKeys::Money, money - cost);
    OnChange().Invoke();
    return true;
}
