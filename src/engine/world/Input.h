#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {

// The current world's input, as the front end (or a test) last reported it.
struct Input {
    static Vec2 PointerPosition();
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static bool KeyHeld(const std::string& key);
};

}  // namespace engine
