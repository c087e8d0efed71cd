/*
 * Builds the start screen, the terms panel and two extra buttons on top of a finished GameCanvas,
 * and wires them to the level manager, the generator and the player. Each helper creates its
 * widgets and stores references to them in StartScreen or ScreensCanvas, while clicks reach the
 * behaviours through handles captured in the listeners. Order matters twice: the start screen's
 * children must exist before the layout records their places, and the settings and ad panels are
 * raised only after everything else has been added to the canvas.
 */
#include "scenes/ScreensCanvas.h"

#include <string>

#include "ads/CloseAdScreenButton.h"
#include "ads/ShowMERD.h"
#include "engine/look/AudioSource.h"
#include "engine/ui/InputField.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "scenes/StartLayout.h"
#include "scenes/Templates.h"
#include "scenes/UiParts.h"
#include "screens/NewTerms.h"

namespace scenes {

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Lives at namespace scope because the start screen keeps a pointer to it.
const engine::SoundClip kPurchase{"purchase", 0.4f};

void BuildProgress(SceneObject& panel, StartScreen& screen) {
    UiParts::Label(panel, "LevelTitle", kTop, Vec2{0, -200}, Vec2{600, 90}, "LEVEL", 56.0f);
    UiParts::LevelRow row = UiParts::MakeLevelRow(panel, -310.0f);
    screen.Clevel = row.current;
    screen.Nlevel = row.next;
    screen.Progress = row.progress;
    // The row is a local that is not used again, so its list of stages can be moved out.
    screen.Stages = std::move(row.stages);
}

// The input field and the text it edits sit on the same object as the background image. The length
// limit comes from StartScreen, so typing and the screen's own handling share one number.
void BuildName(SceneObject& panel, StartScreen& screen) {
    UiParts::Label(panel, "NameTitle", kTop, Vec2{0, -430}, Vec2{600, 70}, "NAME", 40.0f);
    engine::Image& face =
        UiParts::Panel(panel, "Name", kTop, Vec2{0, -520}, Vec2{600, 100}, "#FDFEFE30");
    SceneObject& o = face.GetObject();
    auto& field = o.AddBehaviour<engine::InputField>();
    field.characterLimit = StartScreen::kNameLength;
    auto& text = o.AddBehaviour<engine::TextElement>();
    text.fontSize = 52.0f;
    screen.Name = &text;
    // Stored when the player is done typing, not on every key.
    Ref<StartScreen> self{screen};
    field.onEndEdit.Add(self, [self](const std::string& name) { self->NameEdit(name); });
}

// Builds eight skin buttons in two rows of four. The index ties everything together: button i
// shows palette tile i, costs kSkinCosts[i] and lands at position i of screen.Skins, which is also
// the number passed to ChangeSkin. Adding a skin therefore needs a new price and a palette tile as
// well as a higher loop bound.
void BuildSkins(SceneObject& panel, StartScreen& screen) {
    UiParts::Label(panel, "SkinsTitle", kBottom, Vec2{0, 800}, Vec2{600, 80}, "SKINS", 48.0f);
    const Palette& palette = GamePalette();
    Ref<StartScreen> self{screen};
    for (int i = 0; i < 8; ++i) {
        // For i = 5 the column is 1, so x is -270 + 180 = -90, and y is 500, the lower row. The
        // four columns run from -270 to 270, centred on the anchor.
        const float x = -270.0f + 180.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 680.0f : 500.0f;
        // A palette with fewer than eight tiles throws here instead of reading past its end.
        const engine::Color color = palette.tiles.at(static_cast<size_t>(i))->GetColor();
        engine::Button& button = UiParts::MakeButton(panel, "Skin" + std::to_string(i), kBottom,
                                                     Vec2{x, y}, Vec2{150, 150}, "");
        button.GetObject().GetBehaviour<engine::Image>()->color = color;
        // The index is captured by value, since the loop variable no longer exists when the click
        // comes.
        button.onClick.Add(self, [self, i] { self->ChangeSkin(i); });
        SceneObject& o = button.GetObject();
        engine::Image& selected =
            UiParts::Panel(o, "Selected", kBottom, Vec2{0, -10}, Vec2{150, 16}, "#FDFEFE");
        // As large as the button, so it covers the whole colour; the price is its child and
        // appears and disappears with it.
        engine::Image& locked =
            UiParts::Panel(o, "Locked", kMiddle, Vec2{0.0f}, Vec2{150, 150}, "#000000A0");
        locked.sprite = "lock";
        UiParts::Label(locked.GetObject(), "Cost", kBottom, Vec2{0, 30}, Vec2{150, 50},
                       std::to_string(ScreensCanvas::kSkinCosts[i]), 36.0f);
        screen.Skins.push_back(
            Skin{color, ScreensCanvas::kSkinCosts[i], &selected.GetObject(), &locked.GetObject()});
    }
}

// Builds the terms panel with its link, accept and deny buttons, and the behaviour that answers
// them.
void BuildTerms(const GameCanvas& game, ScreensCanvas& built) {
    SceneObject& canvas = *game.canvas;
    engine::Image& panel = UiParts::Panel(canvas, "TermsOfService", kMiddle, Vec2{0.0f},
                                          Vec2{1080, 1920}, "#0B1A2AF0");
    panel.modal = true;
    SceneObject& o = panel.GetObject();
    UiParts::Label(o, "Title", kTop, Vec2{0, -420}, Vec2{900, 120}, "TERMS_TITLE", 64.0f);
    UiParts::Label(o, "Text", kMiddle, Vec2{0, 200}, Vec2{900, 420}, "TERMS_TEXT", 44.0f);
    // On an object of its own: the panel it hides must not take its behaviour with it.
    SceneObject& holder = UiParts::Group(canvas, "Terms", kMiddle, Vec2{0.0f}, Vec2{0.0f});
    auto& terms = holder.AddBehaviour<TermsService>();
    terms.TargetObject = &o;
    built.terms = &terms;
    // A diagnostic: opening the settings logs the days since the rate-us panel was offered.
    if (game.settingsButton) {
        // The listener is bound to the new behaviour's handle, and is added only when the canvas
        // has a settings button.
        Ref<NewTerms> days{holder.AddBehaviour<NewTerms>()};
        game.settingsButton->onClick.Add(days, [days] { days->Time(); });
    }
    Ref<TermsService> self{terms};
    UiParts::MakeButton(o, "Link", kMiddle, Vec2{0, -120}, Vec2{600, 100}, "TERMS_LINK", "#1F618D")
        .onClick.Add(self, [self] { self->TermsofService(); });
    UiParts::MakeButton(o, "Accept", kBottom, Vec2{0, 420}, Vec2{600, 150}, "TERMS_ACCEPT",
                        "#27AE60")
        .onClick.Add(self, [self] { self->Accept(); });
    // Declining is remembered, and the player plays on without consent.
    Ref<SceneObject> shown{o};
    engine::Button& deny = UiParts::MakeButton(o, "Deny", kBottom, Vec2{0, 240}, Vec2{600, 120},
                                               "TERMS_DENY", "#566573");
    deny.onClick.Add(self, [self] { self->Deny(); });
    // A second listener hides the panel itself, apart from the one that records the refusal. It
    // holds the panel's handle, not that of the terms behaviour.
    deny.onClick.Add(shown, [shown] { shown->SetActive(false); });
}

// Adds one button to each of two panels that GameCanvas has already built. A missing panel just
// goes without its button.
void BuildAdButtons(const GameCanvas& canvas) {
    if (canvas.ui && canvas.ui->AdsLoadingPanel) {
        engine::Button& close =
            UiParts::MakeButton(*canvas.ui->AdsLoadingPanel, "Close", kBottom, Vec2{0, 300},
                                Vec2{420, 120}, "CLOSE", "#566573");
        auto& closer = close.AddBehaviour<CloseAdScreenButton>();
        Ref<CloseAdScreenButton> self{closer};
        close.onClick.Add(self, [self] { self->CloseAd(); });
    }
    if (canvas.ui && canvas.ui->SettingsMenu) {
        engine::Button& debug =
            UiParts::MakeButton(*canvas.ui->SettingsMenu, "Mediation", kTop, Vec2{0, -650},
                                Vec2{300, 80}, "MEDIATION", "#34495E");
        // Shown by the panel only while diagnostics are on.
        canvas.ui->Mediation = &debug.GetObject();
        debug.GetObject().SetActive(false);
        auto& show = debug.AddBehaviour<ShowMERD>();
        Ref<ShowMERD> self{show};
        debug.onClick.Add(self, [self] { self->Show(); });
    }
}

}  // namespace

// The canvas object itself must exist, as it is dereferenced unchecked. The joystick, countdown
// bar, settings button, settings menu and ad panel are optional, and their wiring is skipped when
// they are absent.
ScreensCanvas ScreensCanvas::Build(const GameCanvas& canvas,
                                   Varn::IslandsNamespace::LevelManager& manager,
                                   Varn::GeneratorNameSpace::Generator& generator,
                                   Varn::IslandsNamespace::PlayerIslands& player) {
    ScreensCanvas built;
    SceneObject& panel = UiParts::Cover(*canvas.canvas, "StartScreen");
    panel.AddBehaviour<engine::AudioSource>();
    auto& screen = panel.AddBehaviour<StartScreen>();
    built.start = &screen;
    screen.PurchaseSound = &kPurchase;
    screen.scoreMenu = canvas.menu;
    // The joystick and the countdown bar wait behind the start screen until play.
    if (canvas.joystick) {
        // The screen gets the object before it is switched off, so it holds the reference it needs
        // to show the joystick again.
        screen.Joystick = &canvas.joystick->GetObject();
        screen.Joystick->SetActive(false);
    }
    screen.Loop = canvas.startHint;
    if (canvas.bossTimer) screen.OnlyInGameUI = &canvas.bossTimer->GetObject();
    screen.Player = &player;
    screen.m_LevelManager = &manager;
    // The label over the player's island shows the stored name; the group writes none itself.
    screen.NameText = player.NameText;
    // Cleared only after the screen has taken the reference; the other way round the screen would
    // receive an empty one.
    player.NameText.Reset();
    generator.screenStart = &screen;

    BuildProgress(panel, screen);
    BuildName(panel, screen);
    BuildSkins(panel, screen);
    Ref<StartScreen> self{screen};
    UiParts::MakeButton(panel, "Play", kBottom, Vec2{0, 280}, Vec2{560, 160}, "PLAY", "#27AE60")
        .onClick.Add(self, [self] { self->StartGame(); });
    // This button calls the generator directly, whereas Play goes through the start screen.
    Ref<Varn::GeneratorNameSpace::Generator> gen{generator};
    UiParts::MakeButton(panel, "PlayWithBonus", kBottom, Vec2{0, 110}, Vec2{640, 130},
                        "PLAYWITHBONUS", "#F39C12")
        .onClick.Add(gen, [gen] { gen->HelpPlayer(); });
    engine::TextElement& notice = UiParts::Label(panel, "NoConnection", kBottom, Vec2{0, 390},
                                                 Vec2{900, 60}, "NO_CONNECTION", 40.0f);
    notice.color = UiParts::Hex("#F5B7B1");
    notice.GetObject().SetActive(false);
    screen.NoConnection = &notice.GetObject();

    // Wide windows put the skins beside the rest.
    auto& layout = panel.AddBehaviour<StartLayout>();
    // Must run after all the elements above are added, because the layout records each one's
    // offsets here and moves nothing it was not given. Only direct children are listed: a skin's
    // lock, price and selection mark follow their button. The prefix test catches Skin0 to Skin7,
    // and everything else goes to the left column.
    for (engine::Transform* child : panel.GetTransform().Children()) {
        const std::string& name = child->GetObject().Name();
        layout.Add(child->GetObject(), name == "SkinsTitle" || name.rfind("Skin", 0) == 0);
    }

    BuildTerms(canvas, built);
    BuildAdButtons(canvas);
    // The settings and the ad waiting panel open over the start screen.
    if (canvas.ui && canvas.ui->SettingsMenu)
        canvas.ui->SettingsMenu->GetTransform().SetAsLastSibling();
    // Raised after the settings, so it ends up in front of them when both share a parent.
    if (canvas.ui && canvas.ui->AdsLoadingPanel)
        canvas.ui->AdsLoadingPanel->GetTransform().SetAsLastSibling();
    return built;
}

}  // namespace scenes
