#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Result.h"
#include "frontend/Replay.h"

namespace frontend {

// Writes down a run as it is played: the header it started from, then for each frame only
// what changed (the frame time, the screen's size, the clock, the network) and every input
// the router applied. It keeps the lines as text, about a megabyte for ten minutes of play.
class ReplayRecorder {
  public:
    // A recording stops growing past this (some hours of play); Full() says so.
    static constexpr size_t kMostBytes = size_t{64} << 20;

    explicit ReplayRecorder(Replay start);

    // What comes in before the frame is stepped; inputs may come while paused too.
    void Input(const RouterInput& input);
    void FrameTime(double seconds);
    void ScreenSize(engine::Vec2 pixels);
    void Clock(platform::LocalTime now);
    void Network(platform::NetworkReachability network);
    // The frame was stepped: what came in so far belongs to it.
    void EndFrame();

    uint64_t Frames() const { return frames_; }
    bool Full() const { return full_; }
    // The whole file up to the last stepped frame, ending with the state's hash then.
    std::string Text(uint64_t hash) const;

  private:
    void Add(Replay::Step step);

    Replay header_;
    std::string body_;
    size_t committed_ = 0;  // the body's length at the last EndFrame
    uint64_t frames_ = 0;
    bool full_ = false;
    double seconds_ = -1.0;
    engine::Vec2 size_{-1.0f};
    platform::LocalTime clock_;
    platform::NetworkReachability network_;
};

// Writes a replay file whole or not at all (beside it first, then renamed over it).
engine::Result<void> WriteReplayFile(const std::string& file, const std::string& text);
// Writes a new file NAME.txt in `folder` (made when missing), or NAME-2.txt and so on when
// that exists; never over another file. The path written.
engine::Result<std::string> SaveReplayText(const std::string& folder, const std::string& name,
                                           const std::string& text);

}  // namespace frontend
