#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class World;
}

namespace frontend {

// The check that every language's texts fit their boxes: the game's scene is loaded in each
// language at each screen size, every text element is shown whatever panel it belongs to, and
// each text of the language file is laid out as the drawer lays it. A text that would need
// cutting at the minimum size is a problem, named by file, key and box.
struct TextFitCheck {
    struct Language {
        std::string name;                          // as the device reports it ("French")
        std::string file;                          // for the report
        std::map<std::string, std::string> keyOf;  // text -> key
    };
    // Loads the game's scene into `world` with the device speaking `language`.
    using Loader = std::function<void(engine::World& world, const std::string& language)>;

    static std::vector<engine::Vec2> Screens() { return {{1080, 1920}, {320, 480}}; }
    // One line a problem; `checked` counts the texts laid out.
    static std::vector<std::string> Problems(const std::vector<Language>& languages,
                                             const Loader& load,
                                             const std::vector<engine::Vec2>& screens,
                                             size_t* checked = nullptr);
};

}  // namespace frontend
