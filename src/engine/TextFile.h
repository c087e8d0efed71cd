#pragma once

#include <filesystem>
#include <string>

#include "engine/Result.h"

namespace engine {

// A text asset from the game's assets folder, named by its path inside that folder.
struct TextFile {
    std::string name;  // the path inside the assets folder, as it was asked for
    std::string text;

    // Absolute paths and paths that step out with ".." are refused, so that a name read from a
    // settings file can only ever reach assets.
    static Result<TextFile> Load(const std::string& relativePath);

    // The assets folder: `assets` beside the executable when there is one (an installed game),
    // else the source tree's. Setting an empty path goes back to that default.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
};

}  // namespace engine
