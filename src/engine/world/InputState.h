#pragma once

#include <string>
#include <unordered_set>

#include "engine/base/Math.h"

namespace engine {

// Pointer and keys as the front end (or a test) last reported them.
struct InputState {
    Vec2 pointer{0.0f};        // pixels, origin top left
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;
    bool pointerUp = false;  // went up this frame
    std::unordered_set<std::string> keysHeld;
};

}  // namespace engine
