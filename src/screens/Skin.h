#pragma once

#include "engine/base/Color.h"
#include "engine/base/Handle.h"
#include "engine/objects/SceneObject.h"

// One skin button of the start screen; its index in the list is the skin's index.
struct Skin {
    engine::Color color{};                      // shown on the button
    int Cost = 0;                               // in banked money
    engine::Ref<engine::SceneObject> Selekted;  // marks the chosen skin
    engine::Ref<engine::SceneObject> Locked;    // covers a skin not owned yet
};
