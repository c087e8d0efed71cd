#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/objects/SceneObject.h"
#include "engine/step/Collider.h"

namespace Varn::IslandsNamespace {
class GenericIsland;
}

namespace Varn::Utility {

// One side of a tile: which neighbour is attached there, and the open-side decoration.
struct ConnectingSides {
    engine::Ref<IslandsNamespace::GenericIsland> connectedIsland;
    engine::Ref<engine::SceneObject> board;  // shown while the side is open
    engine::Vec3 Side{0.0f};                 // world-axis offset from the tile's centre
    std::vector<engine::Ref<engine::SceneObject>> Effects;
    engine::Ref<engine::Collider> SideCollider;

    engine::Ref<IslandsNamespace::GenericIsland> ConnectedIsland() const { return connectedIsland; }
    bool isEmpty() const { return !connectedIsland; }

    void ConnectIsland(IslandsNamespace::GenericIsland* island);
};

}  // namespace Varn::Utility
