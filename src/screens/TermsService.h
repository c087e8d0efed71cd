#pragma once

#include "engine/base/Handle.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/SceneObject.h"

// The consent panel for the terms of service and the privacy policy: shown until the player
// answers; the answer goes to the ad service now and on every later start.
class TermsService : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> TargetObject;

    void OnFirstFrame() override;
    void Accept();
    void Deny();
    void TermsofService();
};
