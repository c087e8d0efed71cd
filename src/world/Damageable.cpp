#include "world/Damageable.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Varn::UnitNamespace {

void Damageable::SetCurrentHealth(float value) {
    currentHealth = value;
    if (!meshRenderer) return;
    meshRenderer->SetFloat("_Fill", maxHealth != 0.0f ? CurrentHealth() / maxHealth : 0.0f);
}

void Damageable::Hit(float power) {
    SetCurrentHealth(CurrentHealth() - power);
    // Set again only when the clamp changes it: the same health again would only redraw the
    // bar and recount the group's score to the same values.
    const float clamped = std::max(0.0f, CurrentHealth());
    if (std::bit_cast<uint32_t>(clamped) != std::bit_cast<uint32_t>(CurrentHealth()))
        SetCurrentHealth(clamped);
}

void Damageable::OnFirstFrame() {
    SetCurrentHealth(maxHealth);
}

}  // namespace Varn::UnitNamespace
