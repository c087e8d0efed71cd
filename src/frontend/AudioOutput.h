#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/look/Audio.h"
#include "frontend/BattleEffects.h"

namespace frontend {

// Plays the engine's sound requests through SDL_mixer at the master volume. Clips come from
// assets/sounds/<name>.wav when shipped, otherwise they are synthesised once. Without a sound
// device the game goes on silent and the requests are dropped. A looping source with a clip
// sounds while it is enabled, as the battle loop does when the game enables it. The battle's
// shots (engine::Effects) sound as one short volley for each burst of them, however many fire.
class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Open() const { return open_; }
    // Takes the engine's requests and stops sounds whose source went away or went quiet.
    void Update();
    void Pause(bool paused);

  private:
    struct Clip {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        engine::Ref<engine::AudioSource> source;
        bool loop = false;
        float volume = 1.0f;
        bool ambient = false;  // started for an enabled looping source, not by a request
        bool effect = false;   // the front end's own: it plays to its end
    };
    Mix_Chunk* ChunkFor(const engine::SoundClip& clip);
    void Start(const engine::AudioRequest& request, bool effect = false);
    void KeepLoops();
    void PlayVolley();

    bool open_ = false;
    std::map<std::string, Clip> clips_;
    std::vector<Channel> channels_;
    VolleyCue volley_;
};

}  // namespace frontend
