#pragma once

#include "engine/base/EventList.h"

namespace engine {

// The current world's scenes, by number.
struct Scenes {
    // Takes effect at the start of the next frame.
    static void Load(int index);
    static int Active();
    // Run by every scene load before the old scene's objects go, in every world: class-level
    // state that waits on something of the old scene ends the wait here.
    static EventList<>& Loading();
};

}  // namespace engine
