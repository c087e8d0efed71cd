#pragma once

#include <vector>

#include "engine/look/Material.h"
#include "engine/look/SoundClip.h"
#include "engine/objects/SceneObject.h"
#include "engine/objects/Template.h"

namespace Varn::IslandsNamespace {
class LevelManager;
}

namespace scenes {

// The colour set: tile and unit materials of the eight skins, index for index, and the
// materials of free tiles and units.
struct Palette {
    std::vector<const engine::Material*> tiles;
    std::vector<const engine::Material*> units;
    const engine::Material* defaultTile = nullptr;
    const engine::Material* defaultUnit = nullptr;
};
const Palette& GamePalette();
// Gives the level manager the game's colour set.
void UseGamePalette(Varn::IslandsNamespace::LevelManager& manager);

// The game's sound clips; the front end plays them by name.
struct Sounds {
    static const engine::SoundClip& Row1();
    static const engine::SoundClip& Row2();
    static const engine::SoundClip& TakeTile();
    static const engine::SoundClip& TakeUnit();
    static const engine::SoundClip& Battle();
};

// What a level designer would author: the objects the game copies into its scenes.
struct Templates {
    static const engine::Template& PlainTile();
    static const engine::Template& UnitsTile();   // four unit slots
    static const engine::Template& TurretTile();  // two slots and its own gunner
    static const engine::Template& SailTile();    // two slots and a sail
    static const engine::Template& DrowningUnit();
    // The player's group: three tiles and two soldiers, enough to collect before a fight.
    static const engine::Template& PlayerGroup();
    // A small enemy group steered by its wander: one unit-bearing tile, two soldiers.
    static const engine::Template& EnemyGroup();
    // The boss: two unit-bearing tiles, five soldiers, and the point over the group that the
    // boss marker follows.
    static const engine::Template& BossGroup();
    // A money chest and a mine, placed on grid cells by the generator; a tile of the player's
    // group touching either plays its "Enter" animation, which ends in Deactivate.
    static const engine::Template& Chest();
    static const engine::Template& Mine();
    // Registers every template under its name, so that settings assets can name them.
    static void RegisterAll();
};

}  // namespace scenes
