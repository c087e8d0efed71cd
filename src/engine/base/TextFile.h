#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// A text asset from the game's assets folder, named by its path inside that folder.
struct TextFile {
    std::string name;  // the path inside the assets folder, as it was asked for
    std::string text;

    // Absolute paths and paths that step out with ".." are refused, so that a name read from a
    // settings file can only ever reach assets.
    static Result<TextFile> Load(const std::string& relativePath);

    // The assets folder: the first of Searched() that exists; the first of them when none
    // does. Setting an empty path goes back to that default.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // Where the assets are looked for, in order: `assets` beside the program, the installed
    // data folder beside it (`../share/islands/assets`) and the one it was installed to; a
    // program still in its build tree also finds the source tree's.
    static std::vector<std::filesystem::path> Searched();
    // Whether the assets folder holds the game's texts (its reference language file).
    static bool Found();
};

}  // namespace engine
