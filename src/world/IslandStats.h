#pragma once

namespace Varn::IslandsNamespace {

// A group's three statistics, as ControlSystem carries them.
struct IslandStats {
    int Influence = 0;
    float Speed = 0.0f;
    int Size = 0;
};

}  // namespace Varn::IslandsNamespace
