#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "levels/SettingsReader.h"

namespace Varn::GeneratorNameSpace {

// The game camera at a stage start, for the test that enemies and the boss can be placed
// outside its view.
struct ViewCheck {
    engine::Vec3 position{0.0f};
    engine::Vec3 eulerAngles{0.0f};
    float fieldOfView = 60.0f;
    engine::Vec2 screen{1080.0f, 1920.0f};
};

// Runs every check of the level settings and names each problem with its file and field.
class AssetChecker {
  public:
    static constexpr int MinimumLevels = 5;

    static std::vector<std::string> Check(const std::optional<ViewCheck>& view,
                                          const std::string& index = SettingsReader::IndexFile);
    // "levels/levels.json: 3 levels; the game needs at least 5", or none when there are enough.
    static std::optional<std::string> TooFewLevels(size_t levels);
    static std::vector<std::string> CheckLevels(const SettingsReader::Loaded& loaded,
                                                const std::optional<ViewCheck>& view);

    // The most cells a stage's placements can take: every single tile, unit, chest and mine,
    // and each debris group's tile with all of its neighbourhood attempts landing.
    static long long Placements(const StageSetting& stage);
    // How many cells of a grid of side `gameArea` lie outside the extended view.
    static int CellsOutsideView(int gameArea, const ViewCheck& view);
};

}  // namespace Varn::GeneratorNameSpace
