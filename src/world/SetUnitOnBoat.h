#pragma once

#include "engine/look/Animator.h"
#include "engine/objects/Behaviour.h"

// Poses a unit figure as seated on a tile.
class SetUnitOnBoat : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> UnitAnimator;

    void OnFirstFrame() override {
        if (UnitAnimator) UnitAnimator->SetTrigger("onboat");
    }
};
