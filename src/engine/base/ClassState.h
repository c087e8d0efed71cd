#pragma once

#include <functional>
#include <string>

namespace engine {

// Class-level state of game classes lives for the whole process and survives scene loads.
// Each class registers how to put it back to its start values; tests reset between cases.
struct ClassState {
    static void Register(const std::string& name, std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine
