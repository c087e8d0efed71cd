#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Log.h"

namespace Varn::IslandsNamespace {
class GenericIsland;
}

namespace testing_support {

// What must hold after every frame of play, whatever happened before: the checks of the long
// seeded runs. Each check returns the faults it found, as readable lines.
class RunInvariants {
  public:
    // A claimer pulling, or a claimed tile gliding, for longer than this is stuck.
    static constexpr double ClaimLimitSeconds = 5.0;

    // Runs both checks after a frame and appends the faults not seen before (each kind
    // once: a fault that stays would show on every frame), prefixed with `where`.
    void AfterFrame(double now, engine::Log::Capture& log,
                    const std::function<std::string()>& where, std::vector<std::string>& faults);
    // Checks the whole scene at game time `now`.
    std::vector<std::string> CheckScene(double now);
    // Reads the log lines written since the last call (and clears them): lose calls count
    // towards the running level, and every error line is a fault.
    std::vector<std::string> CheckLog(engine::Log::Capture& log);
    // A new level (a scene load) begins: its lose calls are counted afresh.
    void StartLevel() { loseCalls_ = 0; }
    int LoseCalls() const { return loseCalls_; }
    // Over the whole run: the player's battles, won stages and lose calls.
    int Battles() const { return battles_; }
    int Wins() const { return wins_; }
    int Losses() const { return losses_; }

  private:
    struct Since {
        engine::Ref<Varn::IslandsNamespace::GenericIsland> tile;
        double start = 0.0;
        bool reported = false;
    };
    using Timers = std::map<const Varn::IslandsNamespace::GenericIsland*, Since>;

    void CheckTransforms(std::vector<std::string>& faults) const;
    void CheckGroups(std::vector<std::string>& faults) const;
    void CheckTiles(double now, std::vector<std::string>& faults);
    void CheckSlots(std::vector<std::string>& faults) const;
    // Carries the tile's timer from `before` into `after` while `state` holds; a fault once it
    // has held too long.
    static void Track(const Timers& before, Timers& after,
                      Varn::IslandsNamespace::GenericIsland& tile, bool state, double now,
                      const char* what, std::vector<std::string>& faults);

    Timers pulling_, gliding_;
    int loseCalls_ = 0;
    int battles_ = 0, wins_ = 0, losses_ = 0;
    std::set<std::string> reported_;
};

}  // namespace testing_support
