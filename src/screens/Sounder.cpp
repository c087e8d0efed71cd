/*
 * Plays clips as one-shots on the object's audio source, staying silent without a source or with
 * an index out of range.
 */
#include "screens/Sounder.h"

void Sounder::Play(const engine::SoundClip* clip) {
    if (audio) audio->PlayOneShot(clip);
}

void Sounder::Shot(int i) {
    // `once` holds back Shot only; Play starts its clip regardless.
    if (!audio || (once && audio->IsPlaying())) return;
    if (i < 0 || static_cast<size_t>(i) >= shot.size()) return;
    audio->PlayOneShot(shot[static_cast<size_t>(i)]);
}
