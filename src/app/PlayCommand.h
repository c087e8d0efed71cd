#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/PlayOptions.h"

namespace app {

// `islands play`: the game in a window.
struct PlayCommand {
    std::string lang;  // overrides the system language
    bool offline = false;
    std::string dataDir;  // preferences and logs; the user's data directory when empty
    std::optional<uint32_t> seed;
    frontend::PlayOptions window;

    int Run() const;
};

}  // namespace app
