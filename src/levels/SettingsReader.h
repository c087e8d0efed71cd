#pragma once

#include <string>
#include <vector>

#include "engine/base/TextFile.h"
#include "levels/LevelSetting.h"

namespace Varn::GeneratorNameSpace {

// Reads the level settings assets: "levels/levels.json" names the level files in level order,
// each file holds one level's five stages. Every problem is collected as
// "file: field: what is wrong", so that one pass names them all; a field with a problem keeps
// its default.
class SettingsReader {
  public:
    static constexpr const char* IndexFile = "levels/levels.json";

    struct Loaded {
        std::vector<LevelSetting> levels;
        std::vector<std::string> files;  // the asset path of each level, index for index
        std::vector<std::string> problems;
    };

    // The index and every level it names. Pool entries name templates registered with the
    // engine.
    static Loaded LoadAll(const std::string& index = IndexFile);
    // The level files the index names, in level order.
    static std::vector<std::string> ReadIndex(const engine::TextFile& file,
                                              std::vector<std::string>& problems);
    static LevelSetting ReadLevel(const engine::TextFile& file, std::vector<std::string>& problems);
};

}  // namespace Varn::GeneratorNameSpace
