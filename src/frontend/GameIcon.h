#pragma once

#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace frontend {

// The game's icon, drawn in code so that the window, the desktop entry's icons and any size
// agree: a raft of three tiles in the first skin's colour on round water, with a white ring.
struct GameIcon {
    // size x size pixels, RGBA, rows from the top.
    static std::vector<unsigned char> Pixels(int size);
    static engine::Result<void> WritePng(const std::string& path, int size);
};

}  // namespace frontend
