#pragma once

#include <memory>
#include <optional>

#include "engine/base/Math.h"
#include "frontend/DebugOverlay.h"
#include "frontend/FrameStats.h"
#include "frontend/HouseAdOverlay.h"
#include "frontend/InputScript.h"
#include "frontend/PlayOptions.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiFonts.h"
#include "frontend/UiRenderer.h"
#include "frontend/UiTree.h"

namespace engine {
class World;
}
namespace platform {
class SettableClock;
}

namespace frontend {

class AudioOutput;
class EventRouter;
class ReplayDevice;
class ReplayPlayer;
class ReplayRecorder;
class WindowDevice;
class UiDrawer;
class UiInput;
class Window;

// The game in a window: it feeds the world the player's input, steps it once per frame, plays
// its sounds and draws it. Losing focus pauses it (no game time passes); a lost GL context is
// rebuilt with everything in it.
class PlaySession {
  public:
    PlaySession(engine::World& world, PlayOptions options);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Runs until the window closes (or the scripted frames are done); the process's exit code.
    int Run();
    // One frame, for loops that the platform drives; false once the session has ended.
    bool Tick();
    // At the end: writes the --record file, reports a replay's end and prints the frame-time
    // report of --report; Run() calls it itself.
    void Finish();
    int ExitCode() const { return exitCode_; }
    bool Ready() const { return glReady_; }
    // No game time passes while paused; sound and held input stop.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    engine::World& GetWorld() { return world_; }
    // This frame's UI in drawable pixels, and how many of those a window point spans.
    const UiTree& Tree() const { return tree_; }
    engine::Vec2 PixelsPerPoint() const;
    // Writes a replay of the session so far into the replay folder; where, or why not.
    std::string SaveReplay();

  private:
    bool StartGl();
    void StopGl();
    bool RebuildGl();
    void Frame(double frameSeconds, engine::Vec2 screen);
    void DrawUi(const View& view);
    // Before a frame is stepped: its length, screen, clock and network, recorded or replayed.
    double PrepareFrame(double frameSeconds, engine::Vec2& screen);
    bool WriteRecording();
    void Render();
    void RunScript(uint64_t frame);
    bool Fail();
    View CameraView(double realSeconds);
    void DrawNotice(ImDrawList& list, engine::Vec2 pixels) const;

    engine::World& world_;
    PlayOptions options_;
    std::optional<InputScript> script_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<AudioOutput> audio_;
    WindowDevice* device_ = nullptr;            // owned by steady_, which answers for it
    ReplayDevice* steady_ = nullptr;            // owned by the platform's services
    platform::SettableClock* clock_ = nullptr;  // the same
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    double noteUntil_ = 0.0;
    std::unique_ptr<UiInput> ui_;
    std::unique_ptr<EventRouter> events_;
    std::unique_ptr<UiDrawer> drawer_;
    SceneRenderer renderer_;
    UiRenderer uiRenderer_;
    UiFonts fonts_;
    UiTree tree_;
    DebugOverlay overlay_;
    HouseAdOverlay adOverlay_;
    DebugOverlay::Timings timings_;
    FrameStats stats_;
    bool glReady_ = false;
    bool robust_ = false;  // the context can say when the driver reset it
    bool paused_ = false;
    bool smoothed_ = false;
    engine::Vec3 eye_{0.0f};
    int glErrors_ = 0;
    uint64_t frame_ = 0;
    double last_ = 0.0;  // when the last frame began
    bool quit_ = false;
    int exitCode_ = 0;  // 1 also when a scripted click or screenshot could not be done
    std::vector<std::string> shots_;  // scripted screenshots of this frame
};

}  // namespace frontend
