#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "frontend/Replay.h"

namespace engine {
class World;
}
namespace platform {
class SettableClock;
}

namespace frontend {

class EventRouter;
class HouseAdOverlay;
class ReplayDevice;
class UiInput;
class UiTree;

// Hands a replay's frames to a session one by one: before each frame, its inputs go to the
// router in the order they came and its clock and network to the device; the frame's length
// and screen size come back.
class ReplayPlayer {
  public:
    struct Frame {
        double seconds = 1.0 / 60.0;
        engine::Vec2 size{540.0f, 960.0f};
        bool diagnostics = false;  // the F1 overlay and the diagnostics on
    };

    ReplayPlayer(const Replay& replay, ReplayDevice& device, platform::SettableClock& clock);

    bool Done() const { return frame_ >= replay_.frames; }
    uint64_t FramesPlayed() const { return frame_; }
    // The steps of the next frame; call once before stepping it.
    const Frame& Next(EventRouter& router, const UiTree& tree);

  private:
    const Replay& replay_;
    ReplayDevice& device_;
    platform::SettableClock& clock_;
    size_t step_ = 0;
    uint64_t frame_ = 0;
    Frame current_;
};

// What the window's frame does to the game, in its order, without the drawing: the screen
// size, the step between the router's frame marks, the sound requests taken, the UI tree
// and its input refreshed, the house ad laid out.
void StepHeadlessFrame(engine::World& world, EventRouter& router, UiInput& ui, UiTree& tree,
                       HouseAdOverlay& ad, double seconds, engine::Vec2 size);

// Plays the whole replay into a world set up as the recording's was, from loading its first
// scene on, without a window: the same router, UI input and UI tree as the window, nothing
// drawn. The device and the clock are the installed ones. The state's hash after the last
// frame.
uint64_t PlayReplayHeadless(engine::World& world, const Replay& replay, ReplayDevice& device,
                            platform::SettableClock& clock, int firstScene);

// Prints "replay: frame N hash H" and, when the file knows the hash it ended with, whether
// this run ended the same. Non-zero when it did not, or the frames differ.
int ReportReplayEnd(const Replay& replay, uint64_t frames, uint64_t hash);

}  // namespace frontend
