#include "engine/look/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/ClassState.h"
#include "engine/look/AudioSource.h"

namespace engine {

namespace {
// The pending requests are a ring of kMaxPending slots, oldest at `first`: a headless game,
// which nobody drains, keeps the newest without allocating on every sound.
struct AudioState {
    float masterVolume = 1.0f;
    std::vector<AudioRequest> ring;
    size_t first = 0;
    size_t count = 0;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Tests start from full volume and an empty queue, like a fresh process.
const bool registered = [] {
    ClassState::Register("engine::Audio", [] { State() = AudioState{}; });
    return true;
}();
}  // namespace

void Audio::SetMasterVolume(float volume) {
    if (std::isnan(volume)) return;
    State().masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::MasterVolume() {
    return State().masterVolume;
}

void Audio::Request(AudioRequest request) {
    AudioState& s = State();
    if (s.ring.empty()) s.ring.resize(kMaxPending);
    if (s.count == kMaxPending) {
        s.ring[s.first] = std::move(request);  // the oldest goes
        s.first = (s.first + 1) % kMaxPending;
        return;
    }
    s.ring[(s.first + s.count) % kMaxPending] = std::move(request);
    ++s.count;
}

std::vector<AudioRequest> Audio::TakeRequests() {
    AudioState& s = State();
    std::vector<AudioRequest> out;
    out.reserve(s.count);
    for (size_t i = 0; i < s.count; ++i)
        out.push_back(std::move(s.ring[(s.first + i) % kMaxPending]));
    s.first = 0;
    s.count = 0;
    return out;
}

size_t Audio::PendingRequests() {
    return State().count;
}

}  // namespace engine
