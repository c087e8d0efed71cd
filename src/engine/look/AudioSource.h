#pragma once

#include "engine/look/Audio.h"
#include "engine/look/SoundClip.h"
#include "engine/objects/Behaviour.h"

namespace engine {

// Plays clips for its object. Playing is counted in the world's real time, so a sound runs out
// also while the game is paused; the source only plays while active and enabled.
class AudioSource : public Behaviour {
  public:
    static inline const uint8_t kListKind = Behaviour::NewListKind();
    const SoundClip* clip = nullptr;
    bool loop = false;
    float volume = 1.0f;

    // Starts `clip` from its beginning (a looping clip plays until Stop).
    void Play();
    // Plays `oneShot` over whatever is playing.
    void PlayOneShot(const SoundClip* oneShot, float volumeScale = 1.0f);
    // Ends the clip and every one-shot.
    void Stop();
    bool IsPlaying() const;

    void OnDeactivate() override { Stop(); }

  private:
    bool CanPlay(const char* what) const;
    double Now() const;

    bool clipPlaying_ = false;
    bool clipLoops_ = false;
    double clipEnds_ = 0.0;
    double oneShotsEnd_ = 0.0;
};

}  // namespace engine
