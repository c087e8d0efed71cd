#pragma once

#include <memory>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace engine {
class SceneObject;
}

namespace Varn::IslandsNamespace {
class GenericIsland;
}

namespace Varn::Generic {

// One cell of the stage grid. Cells are owned by their grid through shared pointers, so an
// occupant's back reference can tell when its grid is gone.
class Node : public std::enable_shared_from_this<Node> {
  public:
    Node(const engine::Vec3& position, int column, int row)
        : Position(position), x(column), y(row) {}

    engine::Vec3 Position;
    engine::Ref<engine::SceneObject> NodeObject;
    int x;
    int y;

    bool IsEmpty() const { return !NodeObject; }

    // None frees the cell (the occupant is not told). An occupied cell refuses a new object.
    void SetObject(engine::SceneObject* obj);
    // Places a tile; returns it, or nullptr when the tile is none or the cell is occupied.
    IslandsNamespace::GenericIsland* SetIsland(IslandsNamespace::GenericIsland* obj);
};

}  // namespace Varn::Generic
