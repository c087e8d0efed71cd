/*
 * Keeps the master volume and a bounded queue of sound requests; nothing is played here. Request
 * adds at the back, and TakeRequests hands over the whole queue in order and leaves it empty.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/AudioSource.h"
#include "engine/ClassState.h"

namespace engine {

namespace {
struct AudioState {
    float masterVolume = 1.0f;
    std::deque<AudioRequest> pending;
};

AudioState& State() {
    // Created on first use, so it does not depend on the order of static initialisation.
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
    // NaN would pass through the clamp unchanged, so the old volume is kept; 1.5 becomes 1.
    if (std::isnan(volume)) return;
    State().masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::MasterVolume() {
    return State().masterVolume;
}

void Audio::Request(AudioRequest request) {
    auto& pending = State().pending;
    // Added before trimming, so a full queue loses its oldest request.
    pending.push_back(std::move(request));
    while (pending.size() > kMaxPending) pending.pop_front();
}

std::vector<AudioRequest> Audio::TakeRequests() {
    auto& pending = State().pending;
    std::vector<AudioRequest> out(std::make_move_iterator(pending.begin()),
                                  std::make_move_iterator(pending.end()));
    pending.clear();
    return out;
}

size_t Audio::PendingRequests() {
    return State().pending.size();
}

}  // namespace engine
