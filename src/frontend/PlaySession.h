#pragma once

#include <memory>
#include <optional>

#include "engine/Math.h"
#include "frontend/DebugOverlay.h"
#include "frontend/FrameStats.h"
#include "frontend/HouseAdOverlay.h"
#include "frontend/InputScript.h"
#include "frontend/PlayOptions.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiFonts.h"
#include "frontend/UiTree.h"

namespace engine {
class World;
}

namespace frontend {

class AudioOutput;
class EventRouter;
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

  private:
    bool StartGl();
    void StopGl();
    bool RebuildGl();
    void Frame(double frameSeconds);
    void Render();
    void RunScript(uint64_t frame);
    void SetPaused(bool paused);
    View CameraView(double realSeconds);
    void DrawNotice(ImDrawList& list, engine::Vec2 pixels) const;

    engine::World& world_;
    PlayOptions options_;
    std::optional<InputScript> script_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<AudioOutput> audio_;
    WindowDevice* device_ = nullptr;  // owned by the platform's services
    std::unique_ptr<UiInput> ui_;
    std::unique_ptr<EventRouter> events_;
    std::unique_ptr<UiDrawer> drawer_;
    SceneRenderer renderer_;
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
    bool failed_ = false;             // a scripted click or screenshot that could not be done
    std::vector<std::string> shots_;  // scripted screenshots of this frame
};

}  // namespace frontend
