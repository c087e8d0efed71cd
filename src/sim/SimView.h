#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace Varn::IslandsNamespace {
class ControlSystem;
class PlayerIslands;
}  // namespace Varn::IslandsNamespace
namespace Varn::GeneratorNameSpace {
class Generator;
}

namespace sim {

// What a player sees of a running stage: where the own group's tiles are, what floats free,
// and the other groups with their soldiers. Bots decide from this alone; they act only
// through the joystick.
class SimView {
  public:
    struct Group {
        engine::Ref<Varn::IslandsNamespace::ControlSystem> group;
        std::vector<engine::Vec3> tiles;
        int units = 0;
        float strength = 0.0f;
        bool enemy = false;  // an enemy or the boss; otherwise an unmanned debris group
        bool boss = false;
    };

    std::vector<engine::Vec3> ownTiles;
    int ownUnits = 0;
    float ownStrength = 0.0f;
    bool fighting = false;  // the own group is locked in a battle
    float areaSize = 0.0f;  // the play area runs from -size to size - 2 on both axes
    std::vector<engine::Vec3> freeTiles;
    std::vector<engine::Vec3> freeUnits;
    std::vector<engine::Vec3> chests;
    std::vector<Group> groups;

    // A group's fighting strength. Each volley takes 0.1 health per living unit from the
    // other side, so a side's worth grows with its numbers times its total health.
    static float StrengthOf(const Varn::IslandsNamespace::ControlSystem& group);
    // The boss group of the running stage, or nullptr.
    static Varn::IslandsNamespace::ControlSystem* BossOf(
        const Varn::GeneratorNameSpace::Generator& generator);

    static SimView Take(const Varn::IslandsNamespace::PlayerIslands& player,
                        const Varn::GeneratorNameSpace::Generator& generator);
};

}  // namespace sim
