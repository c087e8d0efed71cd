#pragma once

namespace Varn::IslandsNamespace {

struct IslandConsts {
    // Distance between the centres of two tiles side by side.
    static constexpr float TileDSize = 2.0f;
};

}  // namespace Varn::IslandsNamespace
