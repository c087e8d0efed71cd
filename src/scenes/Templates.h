#pragma once

#include <vector>

#include "engine/Material.h"
#include "engine/World.h"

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

// What a level designer would author: the objects the game copies into its scenes.
struct Templates {
    static const engine::Template& PlainTile();
    // Registers every template under its name, so that settings assets can name them.
    static void RegisterAll();
};

}  // namespace scenes
