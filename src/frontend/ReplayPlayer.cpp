/*
 * Feeds a recorded run back into a world and checks how it ended. ReplayPlayer walks the steps
 * with one cursor, applying those of the current frame before that frame is stepped;
 * PlayReplayHeadless alternates it with StepHeadlessFrame until the recorded frame count is
 * reached, then hashes the world. ReportReplayEnd turns the frame count and hash into an exit
 * code.
 */
#include "frontend/ReplayPlayer.h"

#include <cstdio>

#include "engine/look/Audio.h"
#include "engine/world/World.h"
#include "frontend/EventRouter.h"
#include "frontend/HouseAdOverlay.h"
#include "frontend/ReplayDevice.h"
#include "frontend/StateHash.h"
#include "frontend/UiInput.h"
#include "frontend/UiTree.h"
#include "platform/Clock.h"
#include "platform/Device.h"

namespace frontend {

// Keeps references only, so the replay, device and clock must outlive the player.
ReplayPlayer::ReplayPlayer(const Replay& replay, ReplayDevice& device,
                           platform::SettableClock& clock)
    : replay_(replay), device_(device), clock_(clock) {
    device_.reachability = replay.network;
    device_.language = replay.language;
    clock_.Set(replay.clock);
    current_.diagnostics = replay.debug;
}

const ReplayPlayer::Frame& ReplayPlayer::Next(EventRouter& router, const UiTree& tree) {
    using Kind = Replay::Step::Kind;
    // Relies on steps sorted by frame: a step with an earlier frame than the current one would
    // stop the cursor for good. Frame time and size stay in current_ until changed, so with steps
    // of 0.016 at frame 0 and 0.033 at frame 5, frames 0 to 4 all return 0.016.
    for (; step_ < replay_.steps.size() && replay_.steps[step_].frame == frame_; ++step_) {
        const Replay::Step& s = replay_.steps[step_];
        switch (s.kind) {
            case Kind::FrameTime:
                current_.seconds = s.seconds;
                break;
            case Kind::ScreenSize:
                current_.size = s.size;
                break;
            case Kind::Clock:
                clock_.Set(s.clock);
                break;
            case Kind::Network:
                device_.reachability = s.network;
                break;
            case Kind::Input:
                if (s.input.kind == RouterInput::Kind::Diagnostics) {
                    current_.diagnostics = s.input.code != 0;
                    platform::Services::SetDiagnostics(current_.diagnostics);
                } else {
                    // The tree is the one built after the previous frame, so the input meets the
                    // layout that was current when it came.
                    router.Apply(s.input, tree);
                }
                break;
        }
    }
    ++frame_;
    return current_;
}

void StepHeadlessFrame(engine::World& world, EventRouter& router, UiInput& ui, UiTree& tree,
                       HouseAdOverlay& ad, double seconds, engine::Vec2 size) {
    world.SetScreenSize(size);
    router.BeginFrame();
    world.Step(seconds);
    router.EndFrame();
    // The result is dropped, as no sound is played here.
    engine::Audio::TakeRequests();
    tree.Build(world);
    ui.Refresh(tree, router.Hover(), world.RealSeconds());
    ad.Layout(size);
}

uint64_t PlayReplayHeadless(engine::World& world, const Replay& replay, ReplayDevice& device,
                            platform::SettableClock& clock, int firstScene) {
    // The device, the clock and the diagnostics answer as they did before the first scene.
    ReplayPlayer player{replay, device, clock};
    // The player's constructor only stores this flag in its frame; the services have to be told
    // separately, and before the scene loads.
    platform::Services::SetDiagnostics(replay.debug);
    UiInput ui{world};
    HouseAdOverlay ad;
    EventRouter router{world, ui, ad, nullptr};
    router.SetLiveInput(false);
    UiTree tree;
    world.LoadSceneNow(firstScene);
    while (!player.Done()) {
        const ReplayPlayer::Frame& frame = player.Next(router, tree);
        StepHeadlessFrame(world, router, ui, tree, ad, frame.seconds, frame.size);
    }
    // The setting is static and may have been left on by the last Diagnostics input, so it is
    // cleared for whatever runs next.
    platform::Services::SetDiagnostics(false);
    return StateHash::Of(world);
}

int ReportReplayEnd(const Replay& replay, uint64_t frames, uint64_t hash) {
    std::printf("replay: frame %llu hash %s\n", static_cast<unsigned long long>(frames),
                StateHash::Hex(hash).c_str());
    std::fflush(stdout);
    // Checked before the hash: a run stopped at frame 90 of 120 has a different state anyway, so
    // comparing hashes would tell nothing.
    if (frames != replay.frames) {
        std::fprintf(stderr, "replay: the window closed at frame %llu of %llu\n",
                     static_cast<unsigned long long>(frames),
                     static_cast<unsigned long long>(replay.frames));
        return 1;
    }
    // A replay without a recorded hash passes on its frame count alone.
    if (replay.hash && *replay.hash != hash) {
        std::fprintf(stderr,
                     "replay: the recording ended with hash %s: this run did not end the same\n",
                     StateHash::Hex(*replay.hash).c_str());
        return 1;
    }
    return 0;
}

}  // namespace frontend
