#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/look/AudioSource.h"
#include "engine/look/SoundClip.h"
#include "engine/look/TextLabel3D.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextElement.h"
#include "screens/Skin.h"

class ScoreMenu;
namespace Varn::IslandsNamespace {
class PlayerIslands;
class LevelManager;
}  // namespace Varn::IslandsNamespace

// The panel shown whenever the game scene loads: level numbers and progress, the player's
// name, the skins for sale and the play button.
class StartScreen : public engine::Behaviour {
  public:
    std::vector<Skin> Skins;
    const engine::SoundClip* PurchaseSound = nullptr;
    engine::Ref<engine::Slider> Progress;
    int stage = 0;
    engine::Ref<engine::TextElement> Clevel;
    engine::Ref<engine::TextElement> Nlevel;
    engine::Ref<engine::TextElement> Name;  // on the name input field's object
    engine::Ref<engine::TextLabel3D> NameText;
    engine::Ref<ScoreMenu> scoreMenu;
    std::vector<engine::Ref<engine::SceneObject>> Stages;
    engine::Ref<engine::SceneObject> Joystick;
    engine::Ref<engine::SceneObject> Loop;
    engine::Ref<engine::SceneObject> OnlyInGameUI;
    engine::Ref<engine::SceneObject> NoConnection;  // the notice of an ad that cannot be had
    engine::Ref<Varn::IslandsNamespace::PlayerIslands> Player;
    engine::Ref<Varn::IslandsNamespace::LevelManager> m_LevelManager;

    // Names longer than this are cut, so that they fit their labels.
    static constexpr size_t kNameLength = 16;

    void OnFirstFrame() override;
    void OnActivate() override;

    void NameEdit(const std::string& inputName);
    void StartScr();
    void StartGame();
    // Shows the "no connection" notice for a few seconds.
    void ShowNoConnection();
    static constexpr float kNoticeSeconds = 2.5f;
    void SkinActivasion();
    void ChangeSkin(int i);
    static void SendSkinUnlockData(int i);
    void PlaySound(const engine::SoundClip* clip);

  private:
    engine::Routine HideNotice(uint64_t shown);
    uint64_t noticeShown_ = 0;  // which showing the pending hide belongs to
    void Select(int i);
    void ShowName(const std::string& name);
    engine::Ref<engine::AudioSource> audio;
};
