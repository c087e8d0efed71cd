#pragma once

#include "platform/EventParams.h"

namespace Varn::GeneratorNameSpace {

// The level and stage analytics events: their parameters, receivers and buffer sends. The
// level flow, the generator and the result screen call these at their moments.
struct LevelEvents {
    // Game time since the game scene was loaded, in whole seconds, a half to the even one.
    static int Time();

    static platform::EventParams LevelStart();
    // `stage` is the stage index the level ended in (0 to 4); it sets a lost level's progress.
    static platform::EventParams LevelFinish(bool win, int stage);
    static platform::EventParams StageStart(int stage);
    static platform::EventParams StageFinish(bool isWin, int stage);
    static platform::EventParams Result(int islands, int units);

    // "level_start" to the event analytics, then to the custom events.
    static void SendLevelStart();
    // "level_finish" to both; after a lost level the event analytics' buffer is sent.
    static void SendLevelFinish(bool win, int stage);
    // "stage_start" to the event analytics only, then its buffer is sent.
    static void SendStageStart(int stage);
    // "stage_finish" to the event analytics only, then its buffer is sent.
    static void SendStageFinish(bool isWin, int stage);
    // "Win" while the player's group has a unit, else "Lose"; custom events only.
    static void SendResult(int islands, int units);
};

}  // namespace Varn::GeneratorNameSpace
