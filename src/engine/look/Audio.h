#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/look/SoundClip.h"

namespace engine {

class AudioSource;

// What a source asked the mixer to do. The clip is copied, so a request never outlives it.
struct AudioRequest {
    enum class Kind { Play, PlayOneShot, Stop };
    Kind kind = Kind::Play;
    SoundClip clip;     // empty for Stop
    float volume = 1;   // the source's volume (times the one-shot scale); master not applied
    bool loop = false;  // Play only
    // The source; the mixer stops its sounds once this reads as none or it stops playing.
    Ref<AudioSource> source;
};

// The process's sound output state: master volume and the requests waiting for the mixer.
struct Audio {
    // Clamped to 0 to 1; a value that is not a number is ignored.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    static void Request(AudioRequest request);
    // The requests since the last call, oldest first. Headless runs have no mixer to drain
    // them, so only the newest kMaxPending are kept.
    static std::vector<AudioRequest> TakeRequests();
    static size_t PendingRequests();
    static constexpr size_t kMaxPending = 256;
};

}  // namespace engine
