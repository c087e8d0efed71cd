#pragma once

#include <vector>

#include "engine/look/AudioSource.h"
#include "engine/look/SoundClip.h"
#include "engine/objects/Behaviour.h"

// Plays clips for its object, bound to buttons and animations in the scene.
class Sounder : public engine::Behaviour {
  public:
    std::vector<const engine::SoundClip*> shot;
    // A clip is not started while the source still plays one.
    bool once = false;

    void OnFirstFrame() override { audio = GetBehaviour<engine::AudioSource>(); }
    void Play(const engine::SoundClip* clip);
    void Shot(int i);

  private:
    engine::Ref<engine::AudioSource> audio;
};
