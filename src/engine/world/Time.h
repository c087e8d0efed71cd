#pragma once

#include <cstdint>

namespace engine {

// The current world's clock (see World for what each figure means).
struct Time {
    static double Seconds();
    static double SecondsSinceSceneLoad();
    static double RealSeconds();
    static float DeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float s);
    static uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
