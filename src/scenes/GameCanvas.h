#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/world/World.h"
#include "levels/ScoreMenu.h"
#include "screens/InGameUI.h"

namespace Varn::IslandsNamespace {
class LevelManager;
}

namespace scenes {

// The game scene's canvas: money counters and settings, the panel shown while an ad loads,
// the result screen with its rate-us panel, the boss countdown bar and marker, and the
// input layer with the joystick and the start hint.
struct GameCanvas {
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<InGameUI> ui;
    engine::Ref<ScoreMenu> menu;
    engine::Ref<engine::SceneObject> input;  // shown while a stage is played
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::SceneObject> startHint;
    engine::Ref<engine::Transform> bossTimer;
    engine::Ref<engine::Transform> bossMarker;
    engine::Ref<engine::Image> bossMarkerImage;

    // `water` is the rich and the plain water object, which the water toggle swaps.
    static GameCanvas Build(engine::World& world,
                            engine::Ref<Varn::IslandsNamespace::LevelManager> manager,
                            std::vector<engine::Ref<engine::SceneObject>> water);
};

}  // namespace scenes
