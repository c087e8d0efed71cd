#pragma once

#include <string>

#include "engine/look/Material.h"
#include "engine/objects/SceneObject.h"

namespace Varn::IslandsNamespace {
class GenericIsland;
class UnitsIsland;
}  // namespace Varn::IslandsNamespace
namespace Varn::UnitNamespace {
class Unit;
}

namespace scenes {

// The pieces the templates are made of.
const engine::Material* MakeMaterial(const std::string& name, const char* hex);

// The parts every tile kind shares: the look, a trigger volume a little larger than the tile
// so that neighbours overlap, the body, the four sides with their boards, the growth curve.
Varn::IslandsNamespace::GenericIsland& BuildTile(engine::SceneObject& root,
                                                 Varn::IslandsNamespace::GenericIsland& tile);
// Four unit slots on the tile's deck.
void AddSlots(Varn::IslandsNamespace::UnitsIsland& tile, int count);
// A soldier: figure, head, health bar (hidden until the unit is on board), animator.
void BuildUnit(engine::SceneObject& root, Varn::UnitNamespace::Unit& unit);

}  // namespace scenes
