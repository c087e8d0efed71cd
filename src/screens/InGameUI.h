#pragma once

#include <vector>

#include "engine/look/AudioSource.h"
#include "engine/look/SoundClip.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"

// The always-present interface of the game scene: the money counters (a view of the wallet),
// the settings panel and the panel shown while a rewarded ad loads. Settings are stored inverted: 1
// means off.
class InGameUI : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> SettingsMenu;
    engine::Ref<engine::SceneObject> AdsLoadingPanel;
    engine::Ref<engine::SceneObject> Mediation;  // the ad mediation's debugger, for developers
    std::vector<engine::Ref<engine::SceneObject>> Water;  // the two water objects
    engine::Ref<engine::TextElement> Money;
    engine::Ref<engine::TextElement> ExtraMoney;
    engine::Ref<engine::Toggle> Sound;
    engine::Ref<engine::Toggle> Vibro;
    engine::Ref<engine::Toggle> WaterToggle;

    static engine::Ref<InGameUI> Instance;

    void StartGame() { GetObject().SetActive(false); }
    // Mutes one fixed step later, after whatever the scene's first step plays.
    engine::Routine SoundOff();
    void BeauityWater();
    void SoundChange();
    void VibroChange();
    // The panel covers the game, which waits behind it: the world's speed is kept and set to 0,
    // and closing the panel gives it back as it was (a world that was stopped stays stopped).
    void SettingsOpen();
    void SettingsClose();
    // Redraws both money counters from the wallet, as it does after every change of it.
    void UpdateMoney();
    void PlaySound(const engine::SoundClip* clip);
    // The settings panel's reset: every key deleted, "Reset" logged, the game scene loaded
    // afresh at normal speed.
    void Reset();

    // Restores the stored settings onto the toggles, which the scene has started ticked.
    void OnCreate() override;

  private:
    engine::Ref<engine::AudioSource> audio;
    float resumeScale_ = 1.0f;
};
