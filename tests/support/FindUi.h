#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/world/World.h"

namespace testing_support {

// The first element of kind T on an object called `name`, shown or not; fails the run loudly
// when the scene has none.
template <class T>
T& Named(const std::string& name) {
    for (T* e : engine::FindAll<T>(true))
        if (e->GetObject().Name() == name) return *e;
    engine::Fatal(("no element named " + name).c_str());
}

}  // namespace testing_support
