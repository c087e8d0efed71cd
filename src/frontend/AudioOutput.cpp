#include "frontend/AudioOutput.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/base/Log.h"
#include "engine/look/AudioSource.h"
#include "engine/world/World.h"
#include "frontend/ClipSynth.h"

namespace frontend {

namespace {
constexpr int kChannels = 24;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The sound library prints its complaints (no card, no default device) on the terminal by
// itself; they go to the log file instead, which the terminal does not show unless asked.
void SoundLibraryMessage(const char* file, int line, const char* function, int err,
                         const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    engine::Log::Write(std::string{"sound: "} + (function ? function : "?") + ": " + text +
                       (err != 0 ? " (" + std::to_string(err) + ")" : "") + " [" +
                       (file ? file : "?") + ":" + std::to_string(line) + "]");
}

// Looked up at run time: SDL opens the library the same way, and a machine without it has
// nothing to quieten. The library stays loaded, as SDL keeps it, so the handler stays valid.
void QuietenSoundLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    if (!library) return;
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (set) set(&SoundLibraryMessage);
}
#else
void QuietenSoundLibrary() {}
#endif
}  // namespace

AudioOutput::AudioOutput() {
    QuietenSoundLibrary();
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

void AudioOutput::Start(const engine::AudioRequest& r, bool effect) {
    Mix_Chunk* chunk = ChunkFor(r.clip);
    if (!chunk) return;
    const bool loop = r.kind == engine::AudioRequest::Kind::Play && r.loop;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // all busy: a lost one-shot is fine
    channels_[static_cast<size_t>(channel)] = {r.source, loop, r.volume, false, effect};
    Mix_Volume(channel,
               static_cast<int>(r.volume * engine::Audio::MasterVolume() * MIX_MAX_VOLUME));
}

void AudioOutput::Update() {
    std::vector<engine::AudioRequest> requests = engine::Audio::TakeRequests();
    if (!open_) return;
    for (const engine::AudioRequest& r : requests) {
        if (r.kind == engine::AudioRequest::Kind::Stop ||
            r.kind == engine::AudioRequest::Kind::Play) {
            // A source plays one clip at a time; Play restarts it, Stop ends all its sounds.
            for (int c = 0; c < kChannels; ++c) {
                Channel& ch = channels_[static_cast<size_t>(c)];
                if (Mix_Playing(c) && ch.source == r.source &&
                    (r.kind == engine::AudioRequest::Kind::Stop || ch.loop))
                    Mix_HaltChannel(c);
            }
        }
        if (r.kind != engine::AudioRequest::Kind::Stop) Start(r);
    }
    KeepLoops();
    PlayVolley();
    const float master = engine::Audio::MasterVolume();
    for (int c = 0; c < kChannels; ++c) {
        if (!Mix_Playing(c)) continue;
        Channel& ch = channels_[static_cast<size_t>(c)];
        // A loop lasts while its source plays (or, started for it, while it is enabled); any
        // sound ends with its source.
        const bool lasts =
            ch.effect || (ch.source && (!ch.loop || ch.source->IsPlaying() ||
                                        (ch.ambient && ch.source->IsActiveAndEnabled())));
        if (!lasts) {
            Mix_HaltChannel(c);
            continue;
        }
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

void AudioOutput::PlayVolley() {
    if (!engine::World::HasCurrent()) return;
    const float volume = volley_.Take(engine::World::Current().Seconds());
    if (volume <= 0.0f) return;
    static const engine::SoundClip clip{"volley", 0.16f};
    // No source: the sound is the front end's and plays to its end.
    Start({engine::AudioRequest::Kind::PlayOneShot, clip, volume, false, {}}, true);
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
