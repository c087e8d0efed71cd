/*
 * Builds the whole game screen in code: Build creates the canvas in the world, adds the layers in
 * turn and returns a GameCanvas that refers to the parts other code needs. The helpers build the
 * panels, store their parts in InGameUI or ScoreMenu and wire the controls to methods. The sounder
 * has to exist before the buttons that click through it, and the InGameUI and ScoreMenu before the
 * panels that fill them. The layers are added from the bottom up: input, boss bar and marker, HUD,
 * result, rating, settings and the ad wait.
 */
#include "scenes/GameCanvas.h"

#include <string>

#include "engine/look/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "levels/LevelManager.h"
#include "scenes/PanelFit.h"
#include "scenes/UiParts.h"
#include "screens/Sounder.h"
#include "world/LoopObj.h"

namespace scenes {

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The screens' clips; the front end plays them by name.
const engine::SoundClip kClick{"click", 0.1f};
const engine::SoundClip kWin{"stage_win", 1.2f};
const engine::SoundClip kLose{"stage_lose", 1.5f};
const engine::SoundClip kProgress{"progress", 1.3f};
const engine::SoundClip kGetStage{"get_stage", 0.8f};
const engine::SoundClip kNewLevel{"new_level", 1.6f};

// Every button clicks through the canvas's sounder.
engine::Button& Clicking(engine::Button& button, Ref<Sounder> sounder) {
    // 0 is the place of kClick, the one clip Build puts in the sounder's shot list. Callers add
    // the button's own action afterwards, to the button returned here.
    button.onClick.Add(sounder, [sounder] { sounder->Shot(0); });
    return button;
}

engine::Button& BuildHud(SceneObject& root, InGameUI& ui, Ref<Sounder> sounder) {
    // Offsets count upwards from the anchor, so parts hung from the top have a negative y and
    // parts on the bottom a positive one.
    UiParts::Panel(root, "MoneyIcon", Vec2{0.0f, 1.0f}, Vec2{80, -80}, Vec2{80, 80}, "#F5B041")
        .sprite = "coin";
    ui.Money = &UiParts::Label(root, "Money", Vec2{0.0f, 1.0f}, Vec2{250, -80}, Vec2{240, 80}, "0");
    ui.ExtraMoney = &UiParts::Label(root, "ExtraMoney", Vec2{0.0f, 1.0f}, Vec2{250, -160},
                                    Vec2{240, 70}, "0", 40.0f);
    ui.ExtraMoney->color = UiParts::Hex("#FC880C");
    Ref<InGameUI> self{ui};
    engine::Button& settings =
        Clicking(UiParts::MakeButton(root, "SettingsButton", Vec2{1.0f, 1.0f}, Vec2{-90, -90},
                                     Vec2{120, 120}, "", "#566573"),
                 sounder);
    // Relies on MakeButton putting an Image on the button's object; the caption is empty because
    // the gear takes its place.
    settings.GetObject().GetBehaviour<engine::Image>()->sprite = "gear";
    settings.onClick.Add(self, [self] { self->SettingsOpen(); });
    return settings;
}

void BuildSettings(SceneObject& canvas, InGameUI& ui, Ref<Sounder> sounder) {
    engine::Image& panel =
        UiParts::Panel(canvas, "Settings", kMiddle, Vec2{0.0f}, Vec2{760, 1100}, "#17202ADD");
    panel.modal = true;
    SceneObject& o = panel.GetObject();
    ui.SettingsMenu = &o;
    UiParts::Label(o, "Title", kTop, Vec2{0, -90}, Vec2{600, 100}, "SETTINGS", 60.0f);
    Ref<InGameUI> self{ui};
    ui.Sound = &UiParts::MakeToggle(o, "Sound", kTop, Vec2{0, -240}, "SOUND");
    ui.Vibro = &UiParts::MakeToggle(o, "Vibro", kTop, Vec2{0, -380}, "VIBRATION");
    ui.WaterToggle = &UiParts::MakeToggle(o, "WaterToggle", kTop, Vec2{0, -520}, "WATER");
    // The new value is dropped because the handlers take no argument. The toggles must be stored
    // in ui before these lines, which reach them through it.
    ui.Sound->onValueChanged.Add(self, [self](bool) { self->SoundChange(); });
    ui.Vibro->onValueChanged.Add(self, [self](bool) { self->VibroChange(); });
    ui.WaterToggle->onValueChanged.Add(self, [self](bool) { self->BeauityWater(); });
    engine::Button& reset = Clicking(
        UiParts::MakeButton(o, "Reset", kBottom, Vec2{0, 230}, Vec2{420, 110}, "RESET", "#922B21"),
        sounder);
    reset.onClick.Add(self, [self] { self->Reset(); });
    engine::Button& close = Clicking(
        UiParts::MakeButton(o, "Close", kBottom, Vec2{0, 90}, Vec2{420, 110}, "CLOSE"), sounder);
    close.onClick.Add(self, [self] { self->SettingsClose(); });
    // A short landscape window has less height than the panel's.
    canvas.AddBehaviour<PanelFit>().Fit(o);
    // Hidden last, after PanelFit has been given the finished panel; PanelFit itself sits on the
    // canvas, which is left active.
    o.SetActive(false);
}

// The panel has no button, so the player cannot dismiss it: the code that shows it through
// ui.AdsLoadingPanel has to hide it again.
void BuildAdsLoading(SceneObject& canvas, InGameUI& ui) {
    engine::Image& panel = UiParts::Panel(canvas, "AdsLoadingPanel", kMiddle, Vec2{0.0f},
                                          Vec2{1080, 1920}, "#000000B0");
    UiParts::Label(panel.GetObject(), "Text", kMiddle, Vec2{0.0f}, Vec2{800, 120},
                   "LOADING VIDEO...", 56.0f);
    panel.modal = true;
    ui.AdsLoadingPanel = &panel.GetObject();
    panel.GetObject().SetActive(false);
}

// The stars pass their rating; a good one goes on to the store page, the others close.
void BuildRateUs(SceneObject& canvas, ScoreMenu& menu, Ref<Sounder> sounder) {
    engine::Image& panel =
        UiParts::Panel(canvas, "RateUs", kMiddle, Vec2{0.0f}, Vec2{860, 640}, "#1B2631F0");
    panel.modal = true;
    SceneObject& o = panel.GetObject();
    UiParts::Label(o, "Title", kTop, Vec2{0, -100}, Vec2{760, 110}, "ENJOYING THE GAME?", 54.0f);
    Ref<ScoreMenu> self{menu};
    // The middle star sits at 0: star 1 is at (1 - 3) * 150 = -300 and star 5 at 300. Buttons 130
    // wide at steps of 150 leave gaps of 20.
    for (int star = 1; star <= 5; ++star) {
        engine::Button& b =
            Clicking(UiParts::MakeButton(o, "Star" + std::to_string(star), kMiddle,
                                         Vec2{static_cast<float>(star - 3) * 150.0f, 10.0f},
                                         Vec2{130, 130}, std::to_string(star), "#D4AC0D"),
                     sounder);
        b.GetObject().GetBehaviour<engine::Image>()->sprite = "star";
        // star is captured by value, so each button keeps its own rating; the rating is passed on
        // before either way of leaving the panel.
        b.onClick.Add(self, [self, star] {
            self->SendRateUsData(star);
            if (star >= 4)
                self->RateUsOpen();
            else
                self->CloseRateUs();
        });
    }
    engine::Button& later = Clicking(
        UiParts::MakeButton(o, "Later", kBottom, Vec2{0, 90}, Vec2{360, 100}, "LATER", "#566573"),
        sounder);
    // Unlike the stars, this closes the panel without a SendRateUsData call.
    later.onClick.Add(self, [self] { self->CloseRateUs(); });
    menu.RateUsMenu = &o;
    o.SetActive(false);
}

// The parts hang on the menu's own object, so they appear and vanish with the result panel that
// Build hides.
void BuildResult(ScoreMenu& menu, Ref<Varn::IslandsNamespace::LevelManager> manager,
                 Ref<Sounder> sounder) {
    SceneObject& o = menu.GetObject();
    menu.audio = &o.AddBehaviour<engine::AudioSource>();
    menu.WinSound = &kWin;
    menu.LoseSound = &kLose;
    menu.ProgressSound = &kProgress;
    menu.GetStage = &kGetStage;
    menu.NewLevel = &kNewLevel;
    menu.Title = &UiParts::Label(o, "Title", kTop, Vec2{0, -260}, Vec2{900, 140}, "", 84.0f);
    UiParts::LevelRow row = UiParts::MakeLevelRow(o, -440.0f);
    menu.Clevel = row.current;
    menu.Nlevel = row.next;
    menu.Progress = row.progress;
    menu.Stages = std::move(row.stages);
    const char* rows[] = {"SIZE", "ARMY", "INFLUENCE"};
    // Addresses of the menu's fields, in the order of the captions in rows: entry i of one belongs
    // to entry i of the other, so a new row needs both and a higher loop limit.
    Ref<engine::TextElement>* values[] = {&menu.SizeText, &menu.ArmyCountText, &menu.InfluenceText};
    for (int i = 0; i < 3; ++i) {
        // The rows land at -640, -750 and -860, which keeps them clear of the score caption at
        // -1000.
        const float y = -640.0f - 110.0f * static_cast<float>(i);
        UiParts::Label(o, std::string{rows[i]} + "Label", kTop, Vec2{-170, y}, Vec2{420, 100},
                       rows[i])
            .alignment = engine::TextElement::Alignment::Left;
        *values[i] = &UiParts::Label(o, std::string{rows[i]} + "Value", kTop, Vec2{230, y},
                                     Vec2{360, 100}, "0");
    }
    UiParts::Label(o, "ScoreLabel", kTop, Vec2{0, -1000}, Vec2{600, 80}, "SCORE", 44.0f);
    menu.Score = &UiParts::Label(o, "Score", kTop, Vec2{0, -1100}, Vec2{600, 130}, "0", 96.0f);

    Ref<ScoreMenu> self{menu};
    // Both reward buttons have the same place and size, and neither is hidden here, so the code
    // that fills the menu has to choose which one shows.
    menu.RewardUnits = &Clicking(UiParts::MakeButton(o, "RewardUnits", kBottom, Vec2{0, 480},
                                                     Vec2{640, 150}, "+ UNITS", "#27AE60"),
                                 sounder);
    menu.RewardUnits->onClick.Add(self, [self] { self->UnitsReward(); });
    menu.RewardMoney = &Clicking(UiParts::MakeButton(o, "RewardMoney", kBottom, Vec2{0, 480},
                                                     Vec2{640, 150}, "MONEY", "#F39C12"),
                                 sounder);
    menu.RewardMoney->onClick.Add(self, [self] { self->MoneyReward(); });
    // A child of the money button, so it goes with that button when it is moved or hidden; the
    // anchor is the button's right edge at mid height.
    menu.XRewardMoneyText = &UiParts::Label(menu.RewardMoney->GetObject(), "Multiplier",
                                            Vec2{1.0f, 0.5f}, Vec2{-90, 0}, Vec2{140, 120}, "x2");
    menu.NextButton = &Clicking(
        UiParts::MakeButton(o, "Next", kBottom, Vec2{0, 250}, Vec2{520, 150}, "NEXT"), sounder);
    menu.NextButton->onClick.Add(manager, [manager] { manager->OnNextStage(); });
}

}  // namespace

// The manager is needed for the Next button alone, and water goes to the InGameUI, whose method
// the water toggle calls.
GameCanvas GameCanvas::Build(engine::World& world,
                             Ref<Varn::IslandsNamespace::LevelManager> manager,
                             std::vector<Ref<SceneObject>> water) {
    GameCanvas c;
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    canvas.AddBehaviour<engine::AudioSource>();
    auto& sounder = canvas.AddBehaviour<Sounder>();
    sounder.shot = {&kClick};
    c.canvas = &canvas;

    // Under everything else: the input layer the level manager hides behind the result.
    SceneObject& input = UiParts::Cover(canvas, "Input");
    c.input = &input;
    auto& stick = UiParts::Group(input, "Joystick", kBottom, Vec2{0, 560}, Vec2{1080, 1120})
                      .AddBehaviour<engine::Joystick>();
    c.joystick = &stick;
    engine::TextElement& hint = UiParts::Label(input, "StartHint", kBottom, Vec2{0, 420},
                                               Vec2{900, 120}, "HOLD AND DRAG TO STEER", 52.0f);
    // The stick has to be built before the hint, since LoopObj is given its address.
    hint.AddBehaviour<LoopObj>().stick = &stick;
    hint.GetObject().SetActive(false);  // the start screen shows it as the level starts
    c.startHint = &hint.GetObject();

    engine::Image& bar =
        UiParts::Panel(canvas, "BossTimer", kTop, Vec2{0, -250}, Vec2{600, 28}, "#C0392B");
    c.bossTimer = &bar.GetTransform();
    engine::Image& marker =
        UiParts::Panel(canvas, "BossMarker", Vec2{0.0f}, Vec2{0.0f}, Vec2{96, 96}, "#FFFFFF");
    marker.sprite = "boss_marker";
    marker.GetObject().SetActive(false);
    c.bossMarker = &marker.GetTransform();
    c.bossMarkerImage = &marker;

    SceneObject& hud = UiParts::Cover(canvas, "InGameUI");
    auto& ui = hud.AddBehaviour<InGameUI>();
    hud.AddBehaviour<engine::AudioSource>();
    ui.Water = std::move(water);
    c.ui = &ui;
    c.settingsButton = &BuildHud(hud, ui, &sounder);

    engine::Image& result =
        UiParts::Panel(canvas, "ScoreMenu", kMiddle, Vec2{0.0f}, Vec2{1080, 1920}, "#0B1A2AE6");
    result.modal = true;
    auto& menu = result.AddBehaviour<ScoreMenu>();
    c.menu = &menu;
    BuildResult(menu, manager, &sounder);
    result.GetObject().SetActive(false);
    // The rating panel hangs on the canvas and not on the result panel, so hiding the result does
    // not hide it; added later, it lies above it.
    BuildRateUs(canvas, menu, &sounder);

    BuildSettings(canvas, ui, &sounder);
    // Added last so that it covers the other layers, an open settings panel included.
    BuildAdsLoading(canvas, ui);
    return c;
}

}  // namespace scenes
