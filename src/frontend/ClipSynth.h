#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// Short sounds made at start-up for the clips the game names but ships no file for. The
// clip's name picks the sound: rowing, taking a tile or a unit, battle, a volley, win, lose,
// progress, purchase, chest, button; any other name gets a short blip of its own pitch.
struct ClipSynth {
    static constexpr int kRate = 44100;
    // Interleaved stereo 16-bit samples, `seconds` long (a sensible length when 0 or less).
    static std::vector<int16_t> Make(const std::string& name, float seconds);
};

}  // namespace frontend
