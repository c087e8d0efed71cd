#pragma once

#include <string>

namespace engine {

// A sound the front end can play, by name; the engine only needs to know how long it lasts.
struct SoundClip {
    std::string name;
    float duration = 0.0f;  // seconds
};

}  // namespace engine
