#include "world/Damageable.h"

#include <algorithm>

namespace Varn::UnitNamespace {

void Damageable::SetCurrentHealth(float value) {
    currentHealth = value;
    if (!meshRenderer) return;
    meshRenderer->SetFloat("_Fill", maxHealth != 0.0f ? CurrentHealth() / maxHealth : 0.0f);
}

void Damageable::Hit(float power) {
    SetCurrentHealth(CurrentHealth() - power);
    SetCurrentHealth(std::max(0.0f, CurrentHealth()));
}

void Damageable::OnFirstFrame() {
    SetCurrentHealth(maxHealth);
}

}  // namespace Varn::UnitNamespace
