/*
 * Loads a recording and rebuilds the game from the seed and preferences stored in it, so that the
 * recorded input meets the same start. The run then goes one of two ways: a window session that
 * receives the recording through its options, or a headless loop on a device and clock put in for
 * it. Exit code 1 means the recording or the game's data cannot be used, and 2 that the options
 * contradict each other; otherwise the code comes from the main loop or the final report.
 */
#include "app/ReplayCommand.h"

#include <iostream>
#include <memory>

#include "app/PlayCommand.h"
#include "engine/base/Log.h"
#include "engine/base/TextFile.h"
#include "engine/world/Prefs.h"
#include "engine/world/World.h"
#include "frontend/MainLoop.h"
#include "frontend/PlaySession.h"
#include "frontend/Replay.h"
#include "frontend/ReplayDevice.h"
#include "frontend/ReplayPlayer.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Version.h"
#include "scenes/GameStart.h"

namespace app {

// The options write straight into this object's fields, so it must stay in place until the parse
// is over; a copy would not receive the values.
ReplayCommand::ReplayCommand(CLI::App& app) {
    command_ = app.add_subcommand(
        "replay",
        "Play a recorded run (play --record, or F2 on the F1 overlay) again and print "
        "the frame it ended on and the hash of the game's state.");
    command_->add_option("file", file_, "the replay file")->required();
    command_->add_flag("--window", window_, "play it in the window instead of headless");
    command_->add_option("--screenshot", screenshot_, "with --window: write the last frame as PNG");
}

int ReplayCommand::Run() const {
    engine::Result<frontend::Replay> loaded = frontend::Replay::Load(file_);
    if (!loaded) {
        std::cerr << "replay: " << file_ << ": " << loaded.Error() << '\n';
        return 1;
    }
    auto replay = std::make_shared<const frontend::Replay>(std::move(loaded).Value());
    // Another version's game may well play the same input differently: it is not tried.
    if (replay->version != platform::Version()) {
        std::cerr << "replay: " << file_ << " was recorded by islands " << replay->version
                  << "; this is islands " << platform::Version()
                  << ", which cannot replay it faithfully\n";
        return 1;
    }
    if (!screenshot_.empty() && !window_) {
        std::cerr << "replay: --screenshot needs --window\n";
        return 2;
    }
    if (!engine::TextFile::Found()) {
        std::cerr << "replay: the game's data folder was not found\n";
        return 1;
    }
    engine::Log::TerminalShowsAll(false);  // the replay's own lines are enough
    // The preferences the recording started from, in memory: the player's own are not touched,
    // and nothing is written anywhere.
    auto prefs = std::make_unique<engine::MemoryPrefs>(replay->prefs);
    // On the heap because ownership passes to the main loop in the window case; the reference
    // stays good across that move.
    auto owned = std::make_unique<engine::World>();
    engine::World& world = *owned;
    scenes::SetUpGame(world, replay->seed, std::move(prefs));

    if (window_) {
        frontend::PlayOptions options;
        options.replay = replay;
        options.texts = FrontEndText;
        options.screenshot = screenshot_;
        // The window opens at the first screen size in the recording, and later sizes do not
        // change these options. Fractions are cut off, so 1280.5 becomes 1280; with no such step
        // the default size stands.
        for (const frontend::Replay::Step& s : replay->steps)
            if (s.kind == frontend::Replay::Step::Kind::ScreenSize) {
                options.width = static_cast<int>(s.size.x);
                options.height = static_cast<int>(s.size.y);
                break;
            }
        auto session = std::make_unique<frontend::PlaySession>(world, options);
        world.LoadSceneNow(0);
        return frontend::RunMainLoop(std::move(owned), std::move(session));
    }

    auto device = std::make_unique<frontend::ReplayDevice>();
    // The references are taken before the moves, which leave the local pointers empty. They are
    // good only while the services hold the device and the clock.
    frontend::ReplayDevice& steady = *device;
    platform::Services::SetDevice(std::move(device));
    auto clock = std::make_unique<platform::SettableClock>();
    platform::SettableClock& settable = *clock;
    platform::Services::SetClock(std::move(clock));
    const uint64_t hash = frontend::PlayReplayHeadless(world, *replay, steady, settable, 0);
    const int code = frontend::ReportReplayEnd(*replay, replay->frames, hash);
    // The world goes first, while the device and clock it ran on are still installed; only then
    // are those two taken out.
    owned.reset();
    platform::Services::SetClock(nullptr);
    platform::Services::SetDevice(nullptr);
    return code;
}

}  // namespace app
