#pragma once

#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"

namespace Varn::Utility {
class FreeInputIslandSystem;
}

namespace Varn::AI {

// Steers an enemy or boss group: a wander with a pull to the middle, still while the player
// fights.
class GenericAI : public engine::Behaviour {
  public:
    engine::Ref<Utility::FreeInputIslandSystem> islandSystem;

    // False exactly while the player's group fights: every enemy stands still and no other
    // battle starts.
    static bool Move;
    static engine::Vec3 PlayerPos;

    void OnFirstFrame() override;
    void OnFixedStep() override;

  private:
    engine::Routine Steer();
};

}  // namespace Varn::AI
