#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/world/Prefs.h"
#include "platform/Clock.h"
#include "platform/Device.h"

namespace frontend {

// One piece of the player's input as the event router took it (after SDL, before the game):
// what a replay feeds the router again.
struct RouterInput {
    enum class Kind {
        Pointer,      // code: 0 down, 1 move, 2 up; at: pixels
        KeyDown,      // code: SDL keycode; mods: SDL's modifier bits
        KeyUp,        // code: SDL keycode
        Text,         // text typed into the field being edited
        PadAxis,      // code: 0 the left stick's x, 1 its y; value: -1 to 1
        PadButton,    // code: SDL's gamepad button
        Release,      // everything let go (focus lost, the gamepad gone)
        Diagnostics,  // code: 1 the F1 overlay and the diagnostics on, 0 off
    };
    Kind kind = Kind::Pointer;
    int code = 0;
    int mods = 0;
    engine::Vec2 at{0.0f};
    float value = 0.0f;
    std::string text;

    static RouterInput Of(Kind kind, int code = 0) {
        RouterInput input;
        input.kind = kind;
        input.code = code;
        return input;
    }
    bool operator==(const RouterInput&) const = default;
};

// A recorded run: what the game started from and, frame by frame, only what changed of what
// fed it. The text format is described in docs/replay.md.
struct Replay {
    static constexpr int kFormat = 1;
    // Bounds a reader holds a file to.
    static constexpr uint64_t kMostFrames = 1ull << 32;
    static constexpr double kLongestFrame = 3600.0;  // seconds
    static constexpr float kFarthest = 1e6f;         // pixels, either way
    static constexpr float kLargestScreen = 65536.0f;
    static constexpr size_t kLongestText = 4096;

    struct Step {
        enum class Kind { Input, FrameTime, ScreenSize, Clock, Network };
        uint64_t frame = 0;
        Kind kind = Kind::Input;
        RouterInput input;
        double seconds = 0.0;         // FrameTime: the frame's length given to the step
        engine::Vec2 size{0.0f};      // ScreenSize: pixels
        platform::LocalTime clock{};  // Clock
        platform::NetworkReachability network = platform::NetworkReachability::NotReachable;

        bool operator==(const Step&) const = default;
    };

    std::string version;  // of the program that recorded it
    uint32_t seed = 0;
    std::string lang;  // --lang, empty when none
    bool offline = false;
    bool debug = false;                // --debug: the overlay and the diagnostics from the start
    std::string language = "English";  // what the device said the system's language was
    platform::LocalTime clock{};       // the device's clock at the start
    platform::NetworkReachability network = platform::NetworkReachability::NotReachable;
    engine::PrefsBackend::Values prefs;  // the stored preferences at the start
    std::vector<Step> steps;             // by frame, in the order they came
    uint64_t frames = 0;                 // frames played
    std::optional<uint64_t> hash;        // the state's hash after the last frame, as recorded

    std::string Write() const;
    // The header lines, from "islands-replay" to "begin"; one step's line; the end line.
    std::string Header() const;
    static std::string StepLine(const Step& step);
    static std::string EndLine(uint64_t frames, std::optional<uint64_t> hash);
    // Fails naming the line and what is wrong with it: a truncated, garbled or foreign file.
    static engine::Result<Replay> Parse(const std::string& text);
    static engine::Result<Replay> Load(const std::string& file);
};

// Percent-escapes what would break a line or a word (space, %, controls and non-ASCII bytes).
std::string EscapeWord(const std::string& text);
std::optional<std::string> UnescapeWord(const std::string& word);

}  // namespace frontend
