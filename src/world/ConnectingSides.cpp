/*
 * Attaches a neighbour to one side of a tile and switches that side's decoration and collider to
 * match.
 */
#include "world/ConnectingSides.h"

#include "world/GenericIsland.h"

namespace Varn::Utility {

void ConnectingSides::ConnectIsland(IslandsNamespace::GenericIsland* island) {
    connectedIsland = island;
    // Passing null marks the side open, so the board shows again.
    if (board) board->SetActive(island == nullptr);
    for (auto& effect : Effects)
        if (effect) effect->SetActive(false);
    if (SideCollider) SideCollider->enabled = false;
}

}  // namespace Varn::Utility
