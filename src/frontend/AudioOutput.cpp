/*
 * Turns queued sound requests into SDL_mixer playback and keeps what is sounding in line with the
 * sources behind it. Update drains the engine's queue, halts what a Stop or Play replaces, starts
 * the new sounds, lets KeepLoops add enabled looping sources, then ends or re-levels each playing
 * channel. Start gets its chunk from ChunkFor, which caches one per clip name, and notes the sound
 * in channels_ under the mixer's channel number. An entry there outlives its sound, so it counts
 * just while Mix_Playing reports that channel.
 */
#include "frontend/AudioOutput.h"

#include <filesystem>

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "frontend/ClipSynth.h"

namespace frontend {

namespace {
constexpr int kChannels = 24;
}

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(ClipSynth::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Write(std::string{"sound: no output device ("} + SDL_GetError() +
                           "), playing silent");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channels_.resize(kChannels);
}

AudioOutput::~AudioOutput() {
    if (open_) {
        Mix_HaltChannel(-1);
        // Chunks go while the mixer is still open. For a synthesised clip Mix_FreeChunk leaves the
        // sample buffer alone, as the vector in clips_ owns it.
        for (auto& [name, clip] : clips_)
            if (clip.chunk) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioOutput::ChunkFor(const engine::SoundClip& sound) {
    auto found = clips_.find(sound.name);
    // A null chunk is cached too, so a clip that could not be made is not tried again; the
    // duration of the first request for a name holds for later ones.
    if (found != clips_.end()) return found->second.chunk;
    Clip& clip = clips_[sound.name];
    const std::string file = std::string{ISLANDS_ASSETS_DIR} + "/sounds/" + sound.name + ".wav";
    if (std::filesystem::exists(file)) clip.chunk = Mix_LoadWAV(file.c_str());
    if (!clip.chunk) {
        clip.samples = ClipSynth::Make(sound.name, sound.duration);
        // Mix_QuickLoad_RAW neither copies nor converts: the samples must already be interleaved
        // 16-bit stereo, and the vector must stay unresized while the chunk lives. Map nodes do
        // not move, so adding clips is harmless.
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                       static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
    }
    return clip.chunk;
}

void AudioOutput::Start(const engine::AudioRequest& r) {
    Mix_Chunk* chunk = ChunkFor(r.clip);
    if (!chunk) return;
    const bool loop = r.kind == engine::AudioRequest::Kind::Play && r.loop;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // all busy: a lost one-shot is fine
    channels_[static_cast<size_t>(channel)] = {r.source, loop, r.volume, false};
    Mix_Volume(channel,
               static_cast<int>(r.volume * engine::Audio::MasterVolume() * MIX_MAX_VOLUME));
}

void AudioOutput::Update() {
    // Taken before the open_ check, so that without a device the queue is still emptied.
    std::vector<engine::AudioRequest> requests = engine::Audio::TakeRequests();
    if (!open_) return;
    for (const engine::AudioRequest& r : requests) {
        if (r.kind == engine::AudioRequest::Kind::Stop ||
            r.kind == engine::AudioRequest::Kind::Play) {
            // A source plays one clip at a time; Play restarts it, Stop ends all its sounds.
            for (int c = 0; c < kChannels; ++c) {
                Channel& ch = channels_[static_cast<size_t>(c)];
                // Stop halts whatever the source has sounding, Play just its loops, so its
                // one-shots ring out.
                if (Mix_Playing(c) && ch.source == r.source &&
                    (r.kind == engine::AudioRequest::Kind::Stop || ch.loop))
                    Mix_HaltChannel(c);
            }
        }
        if (r.kind != engine::AudioRequest::Kind::Stop) Start(r);
    }
    // Runs after the requests, so a source that one of them has just started is found sounding and
    // not doubled.
    KeepLoops();
    const float master = engine::Audio::MasterVolume();
    for (int c = 0; c < kChannels; ++c) {
        if (!Mix_Playing(c)) continue;
        Channel& ch = channels_[static_cast<size_t>(c)];
        // A loop lasts while its source plays (or, started for it, while it is enabled); any
        // sound ends with its source.
        const bool lasts = ch.source && (!ch.loop || ch.source->IsPlaying() ||
                                         (ch.ambient && ch.source->IsActiveAndEnabled()));
        if (!lasts) {
            Mix_HaltChannel(c);
            continue;
        }
        // Set anew on each Update, so a master volume change reaches running sounds: 0.5 at master
        // 0.5 gives 32 of 128.
        Mix_Volume(c, static_cast<int>(ch.volume * master * MIX_MAX_VOLUME));
    }
}

void AudioOutput::KeepLoops() {
    if (!engine::World::HasCurrent()) return;
    for (engine::AudioSource* source : engine::World::Current().FindAll<engine::AudioSource>()) {
        if (!source->enabled || !source->loop || !source->clip || source->IsPlaying()) continue;
        bool sounding = false;
        for (int c = 0; c < kChannels && !sounding; ++c)
            sounding = Mix_Playing(c) && channels_[static_cast<size_t>(c)].source == source;
        if (sounding) continue;
        Start({engine::AudioRequest::Kind::Play, *source->clip, source->volume, true, source});
        for (int c = 0; c < kChannels; ++c)
            if (channels_[static_cast<size_t>(c)].source == source)
                channels_[static_cast<size_t>(c)].ambient = true;
    }
}

// Mix_Playing still counts paused channels, so an Update meanwhile does not start their loops
// again.
void AudioOutput::Pause(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace frontend
