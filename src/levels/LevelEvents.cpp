/*
 * Builds the parameters of the level and stage events and hands them to the analytics receivers.
 * The builders read the stored counters at the moment of the call, so a counter must be raised
 * before the event that reports it. The send methods pair an event name with its builder, and
 * where an event has two receivers the parameters are built once for each.
 */
#include "levels/LevelEvents.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Math.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Prefs.h"
#include "engine/world/Time.h"
#include "platform/Analytics.h"
#include "screens/StoredKeys.h"

namespace Varn::GeneratorNameSpace {

namespace {

// The sum stops at the largest int instead of overflowing.
int LevelNumber() {
    return engine::SaturatingAdd(StoredKeys::LevelsWon(), 1);
}
// Five wins make a loop: 0 to 4 wins give 1, and 7 wins give 7 / 5 + 1 = 2.
int LevelLoop() {
    return StoredKeys::LevelsWon() / 5 + 1;
}
int LevelCount() {
    return engine::Prefs::GetInt(StoredKeys::LevelStartCountAllTime);
}
int StageCount() {
    return engine::Prefs::GetInt(StoredKeys::StageStartCountAllTime);
}
int StageNumber(int stage) {
    return engine::SaturatingAdd(stage, 1);
}

// Both stage events end with these, in this order.
void AddStageTail(platform::EventParams& p) {
    // stage_name carries the all-time stage count as text, not the number of the stage within its
    // level.
    p.Add("stage_name", std::to_string(StageCount()))
        .Add("level_random", false)
        .Add("level_loop", LevelLoop())
        .Add("level_count", LevelCount());
}

}  // namespace

int LevelEvents::Time() {
    // nearbyint keeps the default rounding mode: halves go to the even neighbour.
    const double t = std::nearbyint(engine::Time::SecondsSinceSceneLoad());
    // Written as a negated comparison so that NaN is caught as well; converting NaN or a value
    // beyond the int range to int is undefined. At 2.5 seconds the result is 2, at 3.5 it is 4.
    if (!(t < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return t < 0.0 ? 0 : static_cast<int>(t);
}

platform::EventParams LevelEvents::LevelStart() {
    platform::EventParams p;
    p.Add("level_number", LevelNumber())
        .Add("level_count", LevelCount())
        .Add("level_diff", "normal")
        .Add("level_loop", LevelLoop())
        .Add("level_random", false)
        .Add("level_type", "normal");
    return p;
}

platform::EventParams LevelEvents::LevelFinish(bool win, int stage) {
    platform::EventParams p;
    // A lost level reports 25 for each stage index reached: losing at index 3 gives 75, at index 0
    // gives 0.
    p.Add("level_number", LevelNumber())
        .Add("level_count", LevelCount())
        .Add("level_diff", "normal")
        .Add("level_type", "normal")
        .Add("result", win ? "win" : "lose")
        .Add("time", Time())
        .Add("progress", win ? 100 : stage * 25)
        .Add("continue", 0);
    return p;
}

platform::EventParams LevelEvents::StageStart(int stage) {
    platform::EventParams p;
    p.Add("level_number", LevelNumber())
        .Add("stage_count", StageCount())
        .Add("stage_number", StageNumber(stage))
        .Add("level_diff", "normal")
        .Add("level_type", "normal");
    AddStageTail(p);
    return p;
}

platform::EventParams LevelEvents::StageFinish(bool isWin, int stage) {
    platform::EventParams p;
    // Unlike a level, a stage has no partial progress: the value is 100 or 0.
    p.Add("level_number", LevelNumber())
        .Add("stage_number", StageNumber(stage))
        .Add("stage_count", StageCount())
        .Add("level_diff", "normal")
        .Add("level_type", "normal")
        .Add("result", isWin ? "win" : "lose")
        .Add("time", Time())
        .Add("progress", isWin ? 100 : 0)
        .Add("continue", 0);
    AddStageTail(p);
    return p;
}

platform::EventParams LevelEvents::Result(int islands, int units) {
    platform::EventParams p;
    p.Add("Islands", islands).Add("Units", units);
    return p;
}

void LevelEvents::SendLevelStart() {
    platform::Analytics::Events().ReportEvent("level_start", LevelStart());
    platform::Analytics::Custom().CustomEvent("level_start", LevelStart());
}

void LevelEvents::SendLevelFinish(bool win, int stage) {
    platform::Analytics::Events().ReportEvent("level_finish", LevelFinish(win, stage));
    platform::Analytics::Custom().CustomEvent("level_finish", LevelFinish(win, stage));
    if (!win) platform::Analytics::Events().SendBuffer();
}

void LevelEvents::SendStageStart(int stage) {
    platform::Analytics::Events().ReportEvent("stage_start", StageStart(stage));
    platform::Analytics::Events().SendBuffer();
}

void LevelEvents::SendStageFinish(bool isWin, int stage) {
    platform::Analytics::Events().ReportEvent("stage_finish", StageFinish(isWin, stage));
    platform::Analytics::Events().SendBuffer();
}

void LevelEvents::SendResult(int islands, int units) {
    // The unit count alone picks the event name; a group with islands but no units is reported as
    // Lose.
    platform::Analytics::Custom().CustomEvent(units > 0 ? "Win" : "Lose", Result(islands, units));
}

}  // namespace Varn::GeneratorNameSpace
