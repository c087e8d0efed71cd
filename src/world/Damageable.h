#pragma once

#include "engine/look/MeshRenderer.h"
#include "engine/objects/Behaviour.h"

namespace Varn::UnitNamespace {

// Health, shown as the fill of a health bar.
class Damageable : public engine::Behaviour {
  public:
    float maxHealth = 1.0f;
    // The health bar; "_Fill" is set on the renderer's own properties, never on the shared
    // material.
    engine::Ref<engine::MeshRenderer> meshRenderer;

    virtual float CurrentHealth() const { return currentHealth; }
    virtual void SetCurrentHealth(float value);

    void SetToMaxHealty() { SetCurrentHealth(maxHealth); }
    // Health never goes below 0.
    void Hit(float power);

    void OnFirstFrame() override;

  protected:
    float currentHealth = 0.0f;
};

}  // namespace Varn::UnitNamespace
