/*
 * Holds the process-wide rings of shots and falls, which take events only while recording is on.
 * Shot and Fall push into them; ForEachShot and ForEachFall walk them in place, and Shots and
 * Falls copy what those walks yield. Turning recording off leaves the stored events readable.
 */
#include "engine/look/Effects.h"

#include "engine/base/ClassState.h"

namespace engine {

namespace {
struct EffectsState {
    bool recording = false;
    Effects::Ring<ShotEffect> shots;
    Effects::Ring<FallEffect> falls;
};

EffectsState& State() {
    // Made on first use, so code running during static initialisation can already reach it.
    static EffectsState state;
    return state;
}

// Tests start with nothing kept and the recording off, like a headless process.
const bool registered = [] {
    // The fresh state has empty slots, so the next recorded event allocates its ring again.
    ClassState::Register("engine::Effects", [] { State() = EffectsState{}; });
    return true;
}();
}  // namespace

void Effects::SetRecording(bool on) {
    State().recording = on;
}

bool Effects::Recording() {
    return State().recording;
}

void Effects::Shot(const ShotEffect& shot) {
    EffectsState& s = State();
    if (s.recording) s.shots.Push(shot, kShotCapacity);
}

void Effects::Fall(const FallEffect& fall) {
    EffectsState& s = State();
    if (s.recording) s.falls.Push(fall, kFallCapacity);
}

std::vector<ShotEffect> Effects::Shots() {
    std::vector<ShotEffect> out;
    ForEachShot([&](const ShotEffect& e) { out.push_back(e); });
    return out;
}

std::vector<FallEffect> Effects::Falls() {
    std::vector<FallEffect> out;
    ForEachFall([&](const FallEffect& e) { out.push_back(e); });
    return out;
}

const Effects::Ring<ShotEffect>& Effects::ShotRing() {
    return State().shots;
}

const Effects::Ring<FallEffect>& Effects::FallRing() {
    return State().falls;
}

}  // namespace engine
