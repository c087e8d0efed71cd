/*
 * Puts an object or a tile into a free grid cell, moves it to the cell's position and hands it a
 * weak reference back to the cell.
 */
#include "world/Node.h"

#include "engine/objects/SceneObject.h"
#include "world/GenericIsland.h"
#include "world/INodeable.h"

namespace Varn::Generic {

void Node::SetObject(engine::SceneObject* obj) {
    if (!obj) {
        NodeObject.Reset();
        return;
    }
    if (!IsEmpty()) return;
    obj->GetTransform().SetPosition(Position);
    NodeObject = obj;
    // weak_from_this gives a usable reference only while a shared pointer owns this cell.
    if (auto* nodeable = obj->GetBehaviour<INodeable>()) nodeable->SetMyNode(weak_from_this());
}

IslandsNamespace::GenericIsland* Node::SetIsland(IslandsNamespace::GenericIsland* obj) {
    if (!obj || !IsEmpty()) return nullptr;
    obj->GetTransform().SetPosition(Position);
    NodeObject = &obj->GetObject();
    obj->SetMyNode(weak_from_this());
    return obj;
}

}  // namespace Varn::Generic
