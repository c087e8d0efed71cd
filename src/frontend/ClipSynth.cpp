/*
 * Makes a clip frame by frame from its name and length. The first known part found in the name
 * decides the sound, which comes either from Notes, a tune that depends on the time alone, or from
 * Noise smoothed by a one-pole low-pass. The noise state and the filter's last value carry over
 * between frames, so noisy clips must be made in order from the first frame. One fade and one
 * clamp then apply to whatever sound was chosen.
 */
#include "frontend/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace frontend {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

bool Has(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// A sequence of notes (Hz, seconds) with a soft attack and decay on each.
float Notes(const std::vector<std::pair<float, float>>& notes, float t, float wobble) {
    // Start time of the note being tested. With two notes of 0.15 s, t = 0.2 skips the first and
    // plays the second from 0.05 s in.
    float start = 0.0f;
    for (const auto& [freq, length] : notes) {
        if (t < start + length) {
            const float local = t - start;
            // Rises over 10 ms so that the note starts without a click, then decays to exp(-6),
            // about 0.0025, by its end, whatever its length.
            const float env = std::min(local / 0.01f, 1.0f) * std::exp(-local * 6.0f / length);
            const float f = freq * (1.0f + wobble * std::sin(kTau * 5.0f * local));
            return env *
                   (std::sin(kTau * f * local) * 0.7f + std::sin(kTau * 2.0f * f * local) * 0.2f);
        }
        start += length;
    }
    return 0.0f;
}

// Deterministic noise, so that every start makes the same sounds.
float Noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly; dividing by 2^23 and taking 1 away gives -1 up to
    // just under 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}
}  // namespace

std::vector<int16_t> ClipSynth::Make(const std::string& name, float seconds) {
    const float length = seconds > 0.0f ? std::min(seconds, 8.0f) : 0.3f;
    const size_t frames = static_cast<size_t>(length * kRate);
    std::vector<int16_t> out(frames * 2);
    uint32_t noise = static_cast<uint32_t>(std::hash<std::string>{}(name));
    // Read before the loop, while the state is still the name's hash, since Noise overwrites it.
    // The pitch lies between 400 and 999 Hz.
    const float blip = 400.0f + static_cast<float>(noise % 600u);
    float lowpass = 0.0f;

    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float fade = std::min(1.0f, (length - t) / 0.02f);  // no click at the end
        float s = 0.0f;
        // The order of these tests matters: a name with two known parts, such as
        // "button_purchase", gets the sound tested first, here the purchase.
        if (Has(name, "row")) {
            // A paddle's swish: filtered noise swelling and falling.
            lowpass += (Noise(noise) - lowpass) * 0.05f;
            s = lowpass * 2.5f * std::sin(std::numbers::pi_v<float> * t / length);
        } else if (Has(name, "battle")) {
            // Shots: short noise bursts over a low drum, looping cleanly.
            const float beat = std::fmod(t, 0.25f);
            lowpass += (Noise(noise) - lowpass) * 0.3f;
            s = lowpass * std::exp(-beat * 30.0f) * 0.8f +
                std::sin(kTau * 60.0f * beat) * std::exp(-beat * 12.0f) * 0.4f;
        } else if (Has(name, "volley")) {
            // One volley: a dry crack of noise on a short thump, gone in a tenth of a second.
            lowpass += (Noise(noise) - lowpass) * 0.45f;
            s = lowpass * std::exp(-t * 45.0f) * 0.9f +
                std::sin(kTau * 90.0f * t) * std::exp(-t * 30.0f) * 0.35f;
        } else if (Has(name, "win")) {
            s = Notes({{523, 0.15f}, {659, 0.15f}, {784, 0.15f}, {1047, 0.45f}}, t, 0.0f);
        } else if (Has(name, "lose")) {
            s = Notes({{392, 0.2f}, {330, 0.2f}, {262, 0.5f}}, t, 0.01f);
        } else if (Has(name, "new_level")) {
            s = Notes({{523, 0.12f}, {659, 0.12f}, {784, 0.12f}, {1047, 0.12f}, {1319, 0.6f}}, t,
                      0.0f);
        } else if (Has(name, "get_stage")) {
            s = Notes({{587, 0.12f}, {880, 0.4f}}, t, 0.0f);
        } else if (Has(name, "progress")) {
            s = Notes({{660, 0.1f}, {880, 0.2f}}, t, 0.0f);
        } else if (Has(name, "purchase") || Has(name, "chest") || Has(name, "coin")) {
            s = Notes({{988, 0.08f}, {1319, 0.3f}}, t, 0.0f);
        } else if (Has(name, "take_tile")) {
            s = Notes({{330, 0.06f}, {440, 0.2f}}, t, 0.0f);
        } else if (Has(name, "take_unit")) {
            s = Notes({{587, 0.05f}, {784, 0.15f}}, t, 0.0f);
        } else if (Has(name, "button") || Has(name, "click")) {
            s = Notes({{1200, 0.05f}}, t, 0.0f);
        } else if (Has(name, "mine") || Has(name, "explo")) {
            lowpass += (Noise(noise) - lowpass) * 0.08f;
            s = lowpass * 3.0f * std::exp(-t * 5.0f);
        } else {
            s = Notes({{blip, length}}, t, 0.0f);
        }
        // Clamped before the cast because the filtered noise is scaled up and may pass 1, and a
        // float outside int16_t's range has no defined conversion. The peak of 20000 stays below
        // 32767.
        const auto sample = static_cast<int16_t>(std::clamp(s * fade, -1.0f, 1.0f) * 20000.0f);
        out[i * 2] = out[i * 2 + 1] = sample;
    }
    return out;
}

}  // namespace frontend
