#pragma once

#include "engine/base/Handle.h"
#include "scenes/GameCanvas.h"
#include "screens/StartScreen.h"
#include "screens/TermsService.h"

namespace Varn::GeneratorNameSpace {
class Generator;
}
namespace Varn::IslandsNamespace {
class PlayerIslands;
}

namespace scenes {

// The screens laid over the game scene's canvas: the start screen with its skins, name and
// play buttons, the terms-of-service panel, the close button of the ad loading panel and the
// ad debugger's button in the settings.
struct ScreensCanvas {
    engine::Ref<StartScreen> start;
    engine::Ref<TermsService> terms;

    // The prices of the eight skins, in banked money, index for index with the palette.
    static constexpr int kSkinCosts[] = {0, 100, 200, 300, 500, 750, 1000, 1500};

    static ScreensCanvas Build(const GameCanvas& canvas,
                               Varn::IslandsNamespace::LevelManager& manager,
                               Varn::GeneratorNameSpace::Generator& generator,
                               Varn::IslandsNamespace::PlayerIslands& player);
};

}  // namespace scenes
