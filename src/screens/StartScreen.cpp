/*
 * Fills the start panel from the stored preferences whenever it is activated and writes name and
 * skin choices back to them. Skins are bought through Wallet, which must accept the price before
 * anything is unlocked; the choice then goes to the buttons and to the player's islands. StartGame
 * hides this panel and shows the in-game objects, while OnActivate hides OnlyInGameUI again. Scene
 * references may be unset, so they are tested before use.
 */
#include "screens/StartScreen.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/ui/InputField.h"
#include "engine/world/Prefs.h"
#include "engine/world/Random.h"
#include "islands/PlayerIslands.h"
#include "levels/LevelManager.h"
#include "levels/ScoreMenu.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "screens/InGameUI.h"
#include "screens/StoredKeys.h"
#include "screens/Vibration.h"
#include "screens/Wallet.h"

using engine::Prefs;
using Varn::IslandsNamespace::LevelManager;

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// An empty text counts as blank, because all_of holds for an empty range. The unsigned char keeps
// bytes above 127 from reaching isspace as negative values, which it does not allow.
bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// At most `limit` characters of UTF-8 text, without control characters.
std::string Cut(std::string_view s, size_t limit) {
    std::string out;
    size_t characters = 0;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) continue;
        // UTF-8 continuation bytes have the form 10xxxxxx and belong to the character before them.
        // For "é", stored as C3 A9, C3 counts as one character and A9 is appended uncounted. The
        // limit is tested only where a character begins, so the last one kept is never split.
        const bool continuation = (c & 0xC0) == 0x80;
        if (!continuation) {
            if (characters == limit) break;
            ++characters;
        } else if (out.empty()) {
            // Continuation bytes at the very start have no character to belong to and are dropped.
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

void StartScreen::OnFirstFrame() {
    // Money picked up in a level that was not won is lost.
    Wallet::Forfeit();
    audio = GetBehaviour<engine::AudioSource>();
}

void StartScreen::OnActivate() {
    if (Name && Blank(Name->text)) Name->text = " ";
    SkinActivasion();
    SetActive(OnlyInGameUI, false);
    StartScr();
    const int level = StoredKeys::LevelsWon();
    if (Clevel) Clevel->text = std::to_string(level);
    // At the int maximum the next level shows the same number instead of wrapping to a negative
    // one.
    if (Nlevel) Nlevel->text = std::to_string(engine::SaturatingAdd(level, 1));
    if (!Prefs::HasKey(StoredKeys::Name)) {
        // A first start gets a space and four random digits, such as " 4071". Storing it creates
        // the key, so later activations keep the same name.
        std::string name = " ";
        for (int i = 0; i < 4; ++i) name += static_cast<char>('0' + engine::Random::Range(0, 9));
        Prefs::SetString(StoredKeys::Name, name);
    }
    ShowName(Prefs::GetString(StoredKeys::Name));
}

void StartScreen::ShowName(const std::string& stored) {
    // The stored text is cut again here, since the store may hold a longer name than NameEdit
    // would write.
    const std::string name = Cut(stored, kNameLength);
    if (Name) {
        // The input field gets the plain name, so the player edits what was typed and not its
        // escaped form. The label is written after the field, so the escaped text is the last one
        // set.
        if (auto* field = Name->GetObject().GetBehaviour<engine::InputField>())
            field->SetText(name);
        // The player's name is shown as typed, never read as markup.
        Name->text = engine::TextElement::EscapeMarkup(name);
    }
    if (NameText) NameText->text = engine::TextElement::EscapeMarkup(name);
}

void StartScreen::NameEdit(const std::string& inputName) {
    // A blank entry is stored as a single space.
    const std::string name = Blank(inputName) ? std::string{" "} : Cut(inputName, kNameLength);
    Prefs::SetString(StoredKeys::Name, name);
    engine::Log::Write(Prefs::GetString(StoredKeys::Name));
    ShowName(name);
}

void StartScreen::StartScr() {
    // Without a score menu the panel shows stage 0: an empty bar and no dots.
    stage = scoreMenu ? scoreMenu->stage : 0;
    // Each stage is a fifth of the bar: stage 3 gives 0.6 and stage 5 gives 1.0.
    if (Progress) Progress->SetValue(static_cast<float>(stage) * 0.2f);
    for (const auto& dot : Stages) SetActive(dot, false);
    // Both bounds matter: the stage may exceed the number of dots. All dots were switched off
    // first, so a lower stage than before leaves none lit by mistake.
    for (int i = 0; i < stage && i < static_cast<int>(Stages.size()); ++i)
        SetActive(Stages[static_cast<size_t>(i)], true);
}

void StartScreen::StartGame() {
    engine::Log::Write("StartGame");
    if (m_LevelManager) m_LevelManager->StartGame();
    SetActive(Loop, true);
    SetActive(Joystick, true);
    GetObject().SetActive(false);
    SetActive(OnlyInGameUI, true);
}

void StartScreen::ShowNoConnection() {
    if (!NoConnection) return;
    NoConnection->SetActive(true);
    // Each showing gets its own number. With presses at 0 s and 1 s, the first routine wakes at
    // 2.5 s holding 1, finds 2 and does nothing; the second hides the notice at 3.5 s.
    StartRoutine(HideNotice(++noticeShown_));
}

engine::Routine StartScreen::HideNotice(uint64_t shown) {
    co_await engine::WaitSeconds(kNoticeSeconds);
    // A later press shows it afresh, for its own full time.
    if (shown == noticeShown_ && NoConnection) NoConnection->SetActive(false);
}

void StartScreen::SkinActivasion() {
    // Skin 0 is owned from the start. This must precede the loop over the locks, or its cover
    // would show on a first start.
    Prefs::SetInt(StoredKeys::UnlockedSkin(0), 1);
    for (const Skin& s : Skins) SetActive(s.Selekted, false);
    if (!Skins.empty()) {
        // ChosenSkin answers 0 for an invalid index, which is a usable index only because the list
        // is not empty here.
        const int chosen = StoredKeys::ChosenSkin(static_cast<int>(Skins.size()));
        SetActive(Skins[static_cast<size_t>(chosen)].Selekted, true);
    }
    for (size_t i = 0; i < Skins.size(); ++i)
        SetActive(Skins[i].Locked,
                  Prefs::GetInt(StoredKeys::UnlockedSkin(static_cast<int>(i))) != 1);
}

void StartScreen::ChangeSkin(int i) {
    if (i < 0 || static_cast<size_t>(i) >= Skins.size()) {
        engine::Log::Error("ChangeSkin: no skin " + std::to_string(i));
        return;
    }
    const std::string unlocked = StoredKeys::UnlockedSkin(i);
    // An owned skin is only selected: no money is taken and no unlock event is sent.
    if (Prefs::GetInt(unlocked) == 1) {
        Prefs::SetInt(StoredKeys::ActiveSkin, i);
        Select(i);
        return;
    }
    // Payment comes before any write, so a refused purchase leaves ownership and choice as they
    // were.
    if (!Wallet::Spend(Skins[static_cast<size_t>(i)].Cost)) return;
    Prefs::SetInt(unlocked, 1);
    Prefs::SetInt(StoredKeys::ActiveSkin, i);
    Select(i);
    SendSkinUnlockData(i);
    if (Vibration::Enabled()) platform::Services::GetDevice().Vibrate();
}

// Requires an index within Skins; ChangeSkin checks it before calling.
void StartScreen::Select(int i) {
    const Skin& skin = Skins[static_cast<size_t>(i)];
    for (const Skin& s : Skins) SetActive(s.Selekted, false);
    SetActive(skin.Selekted, true);
    SetActive(skin.Locked, false);
    PlaySound(PurchaseSound);
    if (Player) {
        Player->SetIslandSkinID(i);
        // The island's colour comes from LevelManager by index, not from the button's own color,
        // so both must agree on the order of the skins.
        Player->SetIslandSkin(LevelManager::GetColor(i));
        Player->PaintSystem();
    }
}

void StartScreen::SendSkinUnlockData(int i) {
    // The name carries the index, so skin 3 is reported as "color_3".
    platform::Analytics::Events().ReportEvent("skin_unlock",
                                              platform::EventParams{}
                                                  .Add("skin_type", "island_color")
                                                  .Add("skin_name", "color_" + std::to_string(i))
                                                  .Add("skin_rarity", "common")
                                                  .Add("unlock_type", "soft_currency"));
}

void StartScreen::PlaySound(const engine::SoundClip* clip) {
    // The source is fetched in OnFirstFrame; until then, or on an object without one, sounds are
    // skipped.
    if (audio) audio->PlayOneShot(clip);
}
