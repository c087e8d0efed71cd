#pragma once

namespace engine {

// The current world's screen size in pixels.
struct Screen {
    static float Width();
    static float Height();
};

}  // namespace engine
