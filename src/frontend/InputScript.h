#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"

namespace frontend {

// Scripted input for test runs, as `;`-separated steps "FRAME ACTION ARGS":
//   F down X Y | F move X Y | F up X Y   pointer at X, Y (fractions of the window, 0 to 1)
//   F click X Y                          down at F, up two frames later
//   F click NAME                         the same on the middle of the UI object named NAME
//   F drag X0 Y0 X1 Y1 F2                down at F, moves evenly, up at F2
//   F key NAME F2                        holds the key (SDL's name, e.g. w, Left) until F2
//   F lose-context                       drops the GL context, as a phone does
//   F unfocus F2                         the window loses focus until F2
//   F shot FILE                          a screenshot of frame F as PNG
// Frames are whole numbers from 0 to kMostFrames; a drag lasts at most kMostDragFrames.
class InputScript {
  public:
    static constexpr uint64_t kMostFrames = 1'000'000;   // over four hours at 60 frames a second
    static constexpr uint64_t kMostDragFrames = 36'000;  // ten minutes
    struct Event {
        enum class Kind {
            Down,
            Move,
            Up,
            KeyDown,
            KeyUp,
            LoseContext,
            FocusLost,
            FocusGained,
            Shot
        };
        uint64_t frame = 0;
        Kind kind = Kind::Move;
        engine::Vec2 at{0.0f};  // fraction of the window
        std::string target;     // UI object name, resolved when the event comes due
        std::string key;        // or the screenshot's file
    };

    // Fails, naming the step, when a step cannot be read.
    static engine::Result<InputScript> Parse(const std::string& text);

    // The events of `frame`, in script order.
    std::vector<Event> EventsAt(uint64_t frame) const;
    uint64_t LastFrame() const;
    const std::vector<Event>& Events() const { return events_; }

  private:
    std::vector<Event> events_;
};

}  // namespace frontend
