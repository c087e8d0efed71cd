#include "frontend/PlaySession.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/base/Log.h"
#include "engine/look/Camera.h"
#include "engine/look/Effects.h"
#include "engine/world/World.h"
#include "frontend/AudioOutput.h"
#include "frontend/EventRouter.h"
#include "frontend/ReplayDevice.h"
#include "frontend/ReplayPlayer.h"
#include "frontend/ReplayRecorder.h"
#include "frontend/Screenshot.h"
#include "frontend/StateHash.h"
#include "frontend/UiDrawer.h"
#include "frontend/UiInput.h"
#include "frontend/Window.h"
#include "frontend/WindowDevice.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Version.h"

namespace frontend {

namespace {
// Seconds on a steady clock, of use only as differences. Setting the system's time cannot make a
// frame look negative or huge.
double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

PlaySession::PlaySession(engine::World& world, PlayOptions options)
    : world_(world), options_(std::move(options)) {
    if (!options_.input.empty()) {
        engine::Result<InputScript> parsed = InputScript::Parse(options_.input);
        if (!parsed) {
            engine::Log::Error(parsed.Error());
            return;
        }
        script_ = std::move(parsed).Value();
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string{"window: SDL would not start: "} + SDL_GetError());
        return;
    }
    if (const std::string none = Window::NoDisplay(); !none.empty()) {
        engine::Log::Error("window: " + none);
        return;
    }
    Window::Options w;
    w.fullscreen = options_.fullscreen;
    w.width = options_.width;
    w.height = options_.height;
    window_ = std::make_unique<Window>(w);
    if (!window_->Ok()) {
        engine::Log::Error("window: no OpenGL 3.3 or GLES 3.0 context: " + window_->Error());
        return;
    }
    // The game asks the device and the clock what a replay must answer alike: a recording
    // writes down what they said, a replay says it again (see docs/replay.md).
    const Replay* replay = options_.replay.get();
    std::unique_ptr<ReplayDevice> steady;
    if (replay) {
        steady = std::make_unique<ReplayDevice>();  // a replay opens no pages, shakes nothing
    } else {
        auto real = std::make_unique<WindowDevice>(options_.offline, options_.lang);
        device_ = real.get();
        steady = std::make_unique<ReplayDevice>(std::move(real));
        steady->language = device_->SystemLanguage();
        steady->reachability = device_->Reachability();
    }
    steady_ = steady.get();
    platform::Services::SetDevice(std::move(steady));
    auto clock = std::make_unique<platform::SettableClock>(platform::LocalClock{}.Now());
    clock_ = clock.get();
    platform::Services::SetClock(std::move(clock));
    if (replay) {
        player_ = std::make_unique<ReplayPlayer>(*replay, *steady_, *clock_);
        options_.pauseOnFocusLoss = false;  // the replay plays on; it has its own pauses
    } else {
        Replay start;
        start.version = platform::Version();
        start.seed = options_.seed;
        start.lang = options_.lang;
        start.offline = options_.offline;
        start.debug = options_.debug;
        start.language = steady_->language;
        start.clock = clock_->Now();
        start.network = steady_->reachability;
        start.prefs = world_.Prefs().Snapshot();
        recorder_ = std::make_unique<ReplayRecorder>(std::move(start));
    }
    audio_ = std::make_unique<AudioOutput>();
    // The battle's shots and falls are kept for the window to show.
    engine::Effects::SetRecording(true);
    ui_ = std::make_unique<UiInput>(world_);
    events_ = std::make_unique<EventRouter>(world_, *ui_, adOverlay_, device_);
    events_->SetLiveInput(!player_);
    if (recorder_) events_->SetListener([this](const RouterInput& in) { recorder_->Input(in); });
    drawer_ = std::make_unique<UiDrawer>(fonts_);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of ours is ImGui's to remember
    if (engine::Result<void> fonts = fonts_.Load(); !fonts) engine::Log::Error(fonts.Error());
    overlay_.visible = replay ? replay->debug : options_.debug;
    overlay_.canSaveReplay = recorder_ && !options_.replayFolder.empty();
    adOverlay_.SetTexts(options_.texts);
    platform::Services::SetDiagnostics(overlay_.visible);
    glReady_ = StartGl();
}

PlaySession::~PlaySession() {
    if (glReady_) StopGl();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    events_.reset();
    audio_.reset();
    engine::Effects::SetRecording(false);
    if (steady_) platform::Services::SetDevice(nullptr);
    if (clock_) platform::Services::SetClock(nullptr);
    platform::Services::SetDiagnostics(false);
    window_.reset();
    SDL_Quit();
}

bool PlaySession::StartGl() {
    if (!renderer_.Create(window_->ShaderVersion())) return false;
    // Looked up once per context: it searches the driver's whole extension list.
    robust_ = GlCanReportReset();
    ImGui_ImplSDL2_InitForOpenGL(window_->Handle(), window_->Context());
    if (!uiRenderer_.Create(window_->ShaderVersion())) return false;
    CheckGlErrors("start");
    return true;
}

void PlaySession::StopGl() {
    uiRenderer_.Release();
    ImGui_ImplSDL2_Shutdown();
    renderer_.Release();
}

bool PlaySession::RebuildGl() {
    engine::Log::Write("window: GL context lost, rebuilding");
    // Every object goes with the old context (deleted below, or already lost): the handles are
    // forgotten, not deleted, since a browser's restored context counts deleting them an error.
    uiRenderer_.Abandon();
    ImGui_ImplSDL2_Shutdown();
    renderer_.Abandon();
    glReady_ = window_->RecreateContext() && StartGl();
    if (!glReady_) engine::Log::Error("window: the GL context could not be rebuilt");
    return glReady_;
}

engine::Vec2 PlaySession::PixelsPerPoint() const {
    return window_->PixelsPerPoint();
}

void PlaySession::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    last_ = Now();  // no game time passes while paused
    engine::Log::Write(paused ? "paused" : "resumed");
    if (audio_) audio_->Pause(paused);
    if (paused) events_->ReleaseAll(tree_);
}

void PlaySession::RunScript(uint64_t frame) {
    if (!script_) return;
    const engine::Vec2 size = window_->DrawableSize();
    for (const InputScript::Event& e : script_->EventsAt(frame)) {
        engine::Vec2 pixel = e.at * size;
        if (!e.target.empty()) {
            const UiTree::Item* item = tree_.Find(e.target);
            if (!item) {
                engine::Log::Error("input: no UI object named " + e.target + " on screen");
                exitCode_ = 1;
                continue;
            }
            pixel = item->rect.Center();
        }
        using Kind = InputScript::Event::Kind;
        switch (e.kind) {
            case Kind::Down:
                events_->Pointer(tree_, pixel, 0);
                break;
            case Kind::Move:
                events_->Pointer(tree_, pixel, 1);
                break;
            case Kind::Up:
                events_->Pointer(tree_, pixel, 2);
                break;
            case Kind::KeyDown:
            case Kind::KeyUp: {
                // Through SDL's own queue, so a scripted key is handled as a pressed one.
                SDL_Event key{};
                key.type = e.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                key.key.keysym.sym = SDL_GetKeyFromName(e.key.c_str());
                key.key.windowID = SDL_GetWindowID(window_->Handle());
                SDL_PushEvent(&key);
                break;
            }
            case Kind::LoseContext:
                RebuildGl();
                break;
            case Kind::Shot:
                shots_.push_back(e.key);
                break;
            case Kind::FocusLost:
                SetPaused(true);
                break;
            case Kind::FocusGained:
                SetPaused(false);
                break;
        }
    }
}

void PlaySession::DrawNotice(ImDrawList& list, engine::Vec2 pixels) const {
    // One line along the bottom, over everything, wrapped to the window's width.
    const float size = pixels.y / 56.0f, pad = size * 0.4f;
    const float width = pixels.x - 2.0f * pad;
    const ImVec2 extent =
        fonts_.Text()->CalcTextSizeA(size, FLT_MAX, width, options_.notice.c_str());
    const ImVec2 top{0.0f, pixels.y - extent.y - 2.0f * pad};
    list.AddRectFilled(top, ImVec2{pixels.x, pixels.y}, IM_COL32(20, 20, 28, 220));
    list.AddText(fonts_.Text(), size, ImVec2{pad, top.y + pad}, IM_COL32(255, 220, 120, 255),
                 options_.notice.c_str(), nullptr, width);
}

View PlaySession::CameraView(double frameSeconds) {
    View view;
    view.pixels = window_->DrawableSize();
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the scene is still drawn, from a fixed spot looking at the origin.
    if (!camera) {
        const engine::Mat4 look =
            glm::lookAt(engine::Vec3{0, 30, -20}, engine::Vec3{0.0f}, engine::Vec3{0, 1, 0});
        view.viewProj =
            glm::perspective(glm::radians(60.0f), view.pixels.x / view.pixels.y, 0.3f, 500.0f) *
            look;
        view.eye = {0, 30, -20};
        return view;
    }
    // The game moves its camera in fixed steps; drawn frames ease after it so it glides.
    const engine::Vec3 actual = camera->GetTransform().Position();
    // The exponential makes the easing independent of the frame rate. At 1/60 s the eye covers 1 -
    // exp(-1/3), about 28% of the gap, and two frames of 1/120 s cover the same.
    const float follow = 1.0f - std::exp(-static_cast<float>(frameSeconds) * 20.0f);
    // The first frame and jumps of more than 15 units are taken at once, or the view would sweep
    // across the map.
    if (!smoothed_ || glm::length(actual - eye_) > 15.0f)
        eye_ = actual;
    else
        eye_ += (actual - eye_) * follow;
    smoothed_ = true;
    view.eye = eye_;
    view.cameraRotation = camera->GetTransform().Rotation();
    view.background = camera->background;
    // ViewMatrix belongs to the actual position, so the world is shifted instead of the camera:
    // with the camera at x 10 and the eye at 9, everything moves by +1 and a point at the eye
    // lands on the camera.
    view.viewProj = camera->ProjectionMatrix() * camera->ViewMatrix() *
                    glm::translate(engine::Mat4{1.0f}, actual - eye_);
    return view;
}

void PlaySession::Frame(double frameSeconds, engine::Vec2 screen) {
    world_.SetScreenSize(screen);
    events_->BeginFrame();
    const uint64_t fixedBefore = world_.FixedStepCount();
    const double t0 = Now();
    world_.Step(frameSeconds);
    timings_.step = Now() - t0;
    timings_.fixedSteps = static_cast<int>(world_.FixedStepCount() - fixedBefore);
    events_->EndFrame();
    if (audio_) audio_->Update();
    tree_.Build(world_);
    ui_->Refresh(tree_, events_->Hover(), world_.RealSeconds());
    const View view = CameraView(frameSeconds);
    const double r0 = Now();
    glViewport(0, 0, static_cast<GLsizei>(view.pixels.x), static_cast<GLsizei>(view.pixels.y));
    renderer_.Draw(world_, view, static_cast<float>(world_.RealSeconds()));

    ImGui_ImplSDL2_NewFrame();
    // The UI is laid out in drawable pixels, so ImGui draws in pixels too.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2{view.pixels.x, view.pixels.y};
    io.DisplayFramebufferScale = ImVec2{1.0f, 1.0f};
    timings_.instances = renderer_.InstanceCount();
    DrawUi(view);
    // A text needed letters the atlas lacked: they are added (the atlas is locked while a frame
    // is built) and the UI built again, so that no frame shows them as '?'.
    if (fonts_.HasWanted()) {
        ImGui::EndFrame();
        if (fonts_.LoadWanted()) uiRenderer_.UploadFont();
        DrawUi(view);
    }
    overlay_.Draw(*ImGui::GetForegroundDrawList(), fonts_.Debug(), world_, view.viewProj,
                  view.pixels, timings_);
    ImGui::Render();
    uiRenderer_.Draw(*ImGui::GetDrawData(), view.pixels);
    // Each check waits for the GPU, so only test runs look every frame.
    if (options_.frames > 0 || options_.report) glErrors_ += CheckGlErrors("frame");
    timings_.render = Now() - r0;
}

void PlaySession::DrawUi(const View& view) {
    ImGui::NewFrame();
    ImDrawList& back = *ImGui::GetBackgroundDrawList();
    drawer_->DrawLabels(back, world_, view.viewProj);
    drawer_->DrawTree(back, tree_, ui_->Highlight());
    // Laid out on the world's screen, as the UI tree and a headless replay lay it out: a window
    // replay keeps the recorded size whatever the window's.
    adOverlay_.Draw(*ImGui::GetForegroundDrawList(), fonts_.Text(), world_.ScreenSize());
    if (!options_.notice.empty()) DrawNotice(*ImGui::GetForegroundDrawList(), view.pixels);
}

int PlaySession::Run() {
    if (!glReady_) return 1;
    const bool scripted = options_.frames > 0;
    while (true) {
        const double start = Now();
        if (!Tick()) break;
        const int fps = world_.TargetFrameRate() > 0 ? world_.TargetFrameRate() : 60;
        // Resuming restarts the frame clock (SetPaused), so no game time passes while paused.
        if (paused_) {
            if (!scripted) SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Paced to the game's frame rate where the swap does not wait for the display.
        const double rest = 1.0 / fps - (Now() - start);
        if (!scripted && rest > 0.001)
            std::this_thread::sleep_for(std::chrono::duration<double>(rest - 0.0005));
    }
    Finish();
    return exitCode_;
}

bool PlaySession::Tick() {
    const bool scripted = options_.frames > 0;
    if (quit_ || (scripted && frame_ >= options_.frames)) return false;
    if (player_ && player_->Done()) return false;
    if (last_ == 0.0) last_ = Now();
    const uint64_t frame = frame_++;
    const double start = Now();
    EventRouter::Flags flags;
    SDL_Event e;
    while (SDL_PollEvent(&e)) events_->Handle(e, tree_, window_->PixelsPerPoint(), flags);
    quit_ = flags.quit;
    if (flags.toggleFullscreen) window_->ToggleFullscreen();
    // A replay's own diagnostics come from its file.
    if (flags.toggleDebug && !player_) {
        overlay_.Toggle();
        platform::Services::SetDiagnostics(overlay_.visible);
        RouterInput diagnostics = RouterInput::Of(RouterInput::Kind::Diagnostics);
        diagnostics.code = overlay_.visible ? 1 : 0;
        if (recorder_) recorder_->Input(diagnostics);
    }
    if (flags.saveReplay && overlay_.visible && recorder_) {
        overlay_.note = SaveReplay();
        noteUntil_ = Now() + 10.0;
    }
    if (!overlay_.note.empty() && Now() > noteUntil_) overlay_.note.clear();
    // Drivers with robustness say when they reset the context under us; asked about once a
    // second, since the question waits for the GPU.
    if (glReady_ && robust_ && frame % 60 == 0 && GlWasReset()) flags.contextLost = true;
    if (flags.contextLost && !RebuildGl()) return Fail();
    RunScript(frame);
    if (!glReady_) return Fail();
    if (options_.pauseOnFocusLoss) {
        if (flags.focusLost) SetPaused(true);
        if (flags.focusGained) SetPaused(false);
    }
    if (paused_) return !quit_;
    const int fps = world_.TargetFrameRate() > 0 ? world_.TargetFrameRate() : 60;
    engine::Vec2 screen = window_->DrawableSize();
    const double frameSeconds = PrepareFrame(scripted ? 1.0 / fps : Now() - last_, screen);
    last_ = Now();
    Frame(frameSeconds, screen);
    if (recorder_) recorder_->EndFrame();
    const bool last = scripted ? frame + 1 >= options_.frames : player_ && player_->Done();
    if (last && !options_.screenshot.empty()) shots_.push_back(options_.screenshot);
    // A scripted run that could not do all it was asked for does not pass.
    for (const std::string& shot : shots_)
        if (engine::Result<void> saved = Screenshot::Save(shot, window_->DrawableSize()); !saved) {
            engine::Log::Error(saved.Error());
            exitCode_ = 1;
        }
    shots_.clear();
    window_->Swap();
    const double work = Now() - start;
    timings_.frame = work;
    stats_.Add(work);
    return !quit_;
}

double PlaySession::PrepareFrame(double seconds, engine::Vec2& screen) {
    if (player_) {
        const ReplayPlayer::Frame& frame = player_->Next(*events_, tree_);
        overlay_.visible = frame.diagnostics;
        screen = frame.size;
        return frame.seconds;
    }
    if (!recorder_) return seconds;
    // Whole microseconds keep a recording's lines short; a scripted frame stays as it is.
    if (options_.frames == 0) seconds = std::round(seconds * 1e6) / 1e6;
    recorder_->FrameTime(seconds);
    recorder_->ScreenSize(screen);
    clock_->Set(platform::LocalClock{}.Now());
    recorder_->Clock(clock_->Now());
    // Asked about once a second, since the question walks the machine's network interfaces
    // (the session's start has asked already).
    if (frame_ % 60 == 0 && steady_->Real()) {
        steady_->reachability = steady_->Real()->Reachability();
        recorder_->Network(steady_->reachability);
    }
    return seconds;
}

std::string PlaySession::SaveReplay() {
    std::string problem;
    if (options_.replayFolder.empty())
        problem = "progress is not kept in this data folder";
    else if (recorder_->Full())
        problem = "this session is too long to replay";
    std::string file;
    if (problem.empty()) {
        // Named by the date and time, with a number after it for a second one in a second.
        std::string stamp = platform::Clock::ToText(platform::LocalClock{}.Now());
        for (char& c : stamp)
            if (c == ':') c = '-';
        const std::string text = recorder_->Text(StateHash::Of(world_));
        auto saved = SaveReplayText(options_.replayFolder, "replay-" + stamp, text);
        if (saved)
            file = saved.Value();
        else
            problem = saved.Error();
    }
    if (!problem.empty()) {
        engine::Log::Error("replay not saved: " + problem);
        return "replay not saved: " + problem;
    }
    engine::Log::Write("replay saved: " + file);
    return "replay saved: " + file;
}

bool PlaySession::WriteRecording() {
    if (options_.record.empty() || !recorder_) return true;
    if (recorder_->Full()) {
        engine::Log::Error("record: the session outgrew what a recording keeps; " +
                           options_.record + " not written");
        return false;
    }
    const uint64_t hash = StateHash::Of(world_);
    const engine::Result<void> written = WriteReplayFile(options_.record, recorder_->Text(hash));
    if (!written) {
        engine::Log::Error("record: " + options_.record + ": " + written.Error());
        return false;
    }
    std::printf("record: frame %llu hash %s\n",
                static_cast<unsigned long long>(recorder_->Frames()), StateHash::Hex(hash).c_str());
    std::fflush(stdout);
    return true;
}

bool PlaySession::Fail() {
    exitCode_ = 1;
    quit_ = true;
    return false;
}

void PlaySession::Finish() {
    if (!WriteRecording()) exitCode_ = 1;
    if (player_ &&
        ReportReplayEnd(*options_.replay, player_->FramesPlayed(), StateHash::Of(world_)) != 0)
        exitCode_ = 1;
    if (options_.report)
        std::printf(
            "frames %zu, frame time median %.2f ms, p99 %.2f ms, game time %.2f s, GL errors %d\n",
            stats_.Count(), stats_.Median() * 1e3, stats_.Percentile(99.0) * 1e3, world_.Seconds(),
            glErrors_);
}

}  // namespace frontend
