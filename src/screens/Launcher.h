#pragma once

#include "engine/base/Handle.h"
#include "engine/objects/Behaviour.h"

// The start-up scene's behaviour: starts the attribution and social services and the ad front
// end once per process, then hands over to the game scene. It stays across every load after
// that, to give the ad front end its retries.
class Launcher : public engine::Behaviour {
  public:
    int gameScene = 1;

    static engine::Ref<Launcher> Instance;

    void OnCreate() override;
    void OnFrame() override;

  private:
    static bool started_;
    static const bool registered_;
};
