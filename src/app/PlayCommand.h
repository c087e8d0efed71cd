#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontend/PlayOptions.h"

namespace app {

// The game's own texts for the front end's labels.
std::string FrontEndText(const std::string& key);

// `islands play`: the game in a window.
struct PlayCommand {
    std::string lang;  // overrides the system language
    bool offline = false;
    std::string dataDir;  // preferences and logs; the user's data directory when empty
    std::optional<uint32_t> seed;
    std::string record;  // --record FILE
    frontend::PlayOptions window;

    int Run() const;
};

}  // namespace app
