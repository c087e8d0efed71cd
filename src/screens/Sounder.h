#pragma once

#include <vector>

#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/SoundClip.h"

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
