#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace frontend {

struct Replay;

// How `islands play` was asked to run.
struct PlayOptions {
    bool fullscreen = false;
    int width = 540, height = 960;  // the window's size in points
    std::string lang;               // the system language's English name, overriding the system's
    bool offline = false;
    // Test runs: a fixed number of frames, each one target frame long in game time whatever
    // the machine takes, then a screenshot of the last one.
    uint64_t frames = 0;  // 0: until the player closes the window
    std::string screenshot;
    std::string input;  // an InputScript
    bool report = false;
    // Diagnostics from the start: the F1 overlay shown, developer controls in the settings.
    bool debug = false;
    // The desktop pauses when the window loses focus; the browser's page pauses when it is
    // hidden (its main loop tells the session), not when another frame of it takes focus.
#ifdef __EMSCRIPTEN__
    bool pauseOnFocusLoss = false;
#else
    bool pauseOnFocusLoss = true;
#endif
    // The game's text for a key in the player's language, empty where it has none: for what
    // the front end draws itself (the house ad's labels).
    std::function<std::string(const std::string& key)> texts;
    std::string notice;  // one line shown over the game throughout (progress not kept...)

    // Every window run is recorded (see docs/replay.md): its world's seed for the header,
    // --record's file written when the session ends, and the folder where F2 saves a replay
    // of the session so far (none: F2 says it cannot).
    uint32_t seed = 0;
    std::string record;
    std::string replayFolder;
    // `islands replay --window`: the session plays this instead of taking input.
    std::shared_ptr<const Replay> replay;
};

}  // namespace frontend
