/*
 * Connects the game scene's interface to the stored settings, the wallet and the world's clock.
 * OnCreate restores the settings, publishes Instance and subscribes to the wallet, whose changes
 * then redraw the counters. The change handlers flip the stored keys themselves and do not read
 * the toggles, so they have to run once per change. Opening the settings panel stops time, and
 * closing it or resetting starts it again.
 */
#include "screens/InGameUI.h"

#include <string>

#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/look/Audio.h"
#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Prefs.h"
#include "engine/world/Scenes.h"
#include "engine/world/Time.h"
#include "platform/Device.h"
#include "screens/StoredKeys.h"
#include "screens/Wallet.h"

engine::Ref<InGameUI> InGameUI::Instance;

namespace {
// The constant exists only for its initialiser, which registers at program start a hook that
// clears Instance, so no reference to an old scene's interface is kept once the hook has run.
const bool registered = [] {
    engine::ClassState::Register("InGameUI", [] { InGameUI::Instance.Reset(); });
    return true;
}();

void Show(const engine::Ref<engine::TextElement>& label, int value) {
    if (label) label->text = std::to_string(value);
}
}  // namespace

void InGameUI::OnCreate() {
    using engine::Prefs;
    // SetIsOn notifies, unlike SetIsOnWithoutNotify. With SoundChange as the handler, unticking
    // turns the stored 1 into 0 and the volume up to 1, so the key is written back afterwards and
    // the muting comes a step later. The other two settings write their keys back for the same
    // reason.
    if (Prefs::GetInt(StoredKeys::Sound) == 1) {
        if (Sound) Sound->SetIsOn(false);
        StartRoutine(SoundOff());
        Prefs::SetInt(StoredKeys::Sound, 1);
    } else {
        engine::Audio::SetMasterVolume(1.0f);
    }
    if (Prefs::GetInt(StoredKeys::Vibro) == 1) {
        if (Vibro) Vibro->SetIsOn(false);
        Prefs::SetInt(StoredKeys::Vibro, 1);
    }
    Instance = this;
    Wallet::OnChange().Add(this, [this] { UpdateMoney(); });
    // The subscription reports changes only, so the starting amounts have to be drawn once by
    // hand.
    UpdateMoney();
    audio = GetBehaviour<engine::AudioSource>();
    engine::Log::Write(std::to_string(engine::Audio::MasterVolume()));
    engine::Log::Write("PP" + std::to_string(Prefs::GetInt(StoredKeys::Sound)));
    if (Prefs::GetInt(StoredKeys::Water) == 1) {
        if (WaterToggle) WaterToggle->SetIsOn(false);
        Prefs::SetInt(StoredKeys::Water, 1);
    }
}

engine::Routine InGameUI::SoundOff() {
    co_await engine::WaitFixedStep();
    engine::Audio::SetMasterVolume(0.0f);
}

// Flips each water object's own state, so the two have to start opposite for just one of them to
// show.
void InGameUI::BeauityWater() {
    for (size_t i = 0; i < 2 && i < Water.size(); ++i)
        if (Water[i]) Water[i]->SetActive(!Water[i]->ActiveSelf());
    const int stored = engine::Prefs::GetInt(StoredKeys::Water) == 0 ? 1 : 0;
    engine::Prefs::SetInt(StoredKeys::Water, stored);
    engine::Log::Write("Swotch water " + std::to_string(stored));
}

void InGameUI::SoundChange() {
    if (engine::Prefs::GetInt(StoredKeys::Sound) == 1) {
        engine::Prefs::SetInt(StoredKeys::Sound, 0);
        engine::Audio::SetMasterVolume(1.0f);
    } else {
        engine::Prefs::SetInt(StoredKeys::Sound, 1);
        engine::Audio::SetMasterVolume(0.0f);
    }
}

void InGameUI::VibroChange() {
    engine::Prefs::SetInt(StoredKeys::Vibro, engine::Prefs::GetInt(StoredKeys::Vibro) == 1 ? 0 : 1);
}

void InGameUI::SettingsOpen() {
    if (!SettingsMenu) return;
    if (Mediation) Mediation->SetActive(platform::Services::Diagnostics());
    // A second call while the panel is open must stop here: it would save the current speed of 0,
    // and closing would then leave the world stopped.
    if (SettingsMenu->ActiveSelf()) return;
    resumeScale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    SettingsMenu->SetActive(true);
}

void InGameUI::SettingsClose() {
    if (!SettingsMenu || !SettingsMenu->ActiveSelf()) return;
    SettingsMenu->SetActive(false);
    engine::Time::SetTimeScale(resumeScale_);
}

void InGameUI::UpdateMoney() {
    Show(Money, Wallet::Banked());
    Show(ExtraMoney, Wallet::LevelMoney());
}

void InGameUI::PlaySound(const engine::SoundClip* clip) {
    if (audio) audio->PlayOneShot(clip);
}

void InGameUI::Reset() {
    engine::Prefs::DeleteAll();
    engine::Log::Write("Reset");
    // The panel has set the speed to 0 and SettingsClose is not called on this path, so the speed
    // is restored here before the scene loads.
    engine::Time::SetTimeScale(1.0f);
    engine::Scenes::Load(1);
}
