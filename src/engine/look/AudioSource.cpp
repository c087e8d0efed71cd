/*
 * Tracks whether a source is sounding by comparing end times with the world's real clock, without
 * asking the mixer. Playing sets those times and queues a request that carries a copy of the clip;
 * stopping clears them and queues a Stop. The clip and the one-shots are timed apart, so either
 * alone keeps the source playing.
 */
#include "engine/look/AudioSource.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/world/World.h"

namespace engine {

double AudioSource::Now() const {
    return GetWorld().RealSeconds();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log::Write(std::string{"AudioSource on "} + GetObject().Name() + ": " + what +
                   " while inactive or disabled; nothing played");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Write("AudioSource on " + GetObject().Name() + ": Play with no clip");
        return;
    }
    if (!CanPlay("Play")) return;
    clipPlaying_ = true;
    // Latched here, so changing `loop` afterwards does not alter IsPlaying until the next Play.
    clipLoops_ = loop;
    clipEnds_ = Now() + clip->duration;
    Audio::Request({AudioRequest::Kind::Play, *clip, volume, loop, Ref<AudioSource>{this}});
}

void AudioSource::PlayOneShot(const SoundClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Write("AudioSource on " + GetObject().Name() + ": PlayOneShot with no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // One end time serves all one-shots: with one ending at 5.0 and a later call ending at 3.5, it
    // stays 5.0.
    oneShotsEnd_ = std::max(oneShotsEnd_, Now() + oneShot->duration);
    Audio::Request({AudioRequest::Kind::PlayOneShot, *oneShot, volume * volumeScale, false,
                    Ref<AudioSource>{this}});
}

void AudioSource::Stop() {
    // Read before the fields are cleared, because IsPlaying depends on them.
    const bool wasPlaying = IsPlaying();
    clipPlaying_ = false;
    oneShotsEnd_ = 0.0;
    if (wasPlaying)
        Audio::Request({AudioRequest::Kind::Stop, {}, volume, false, Ref<AudioSource>{this}});
}

bool AudioSource::IsPlaying() const {
    if (!IsActiveAndEnabled()) return false;
    const double now = Now();
    if (clipPlaying_ && (clipLoops_ || now < clipEnds_)) return true;
    return now < oneShotsEnd_;
}

}  // namespace engine
