#pragma once

#include <cstdint>

#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "levels/ScoreMenu.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "screens/InGameUI.h"
#include "support/Installed.h"
#include "support/TestWorld.h"

namespace testing_support {

// The game scene loaded headless, with recorders for the analytics, a device that records
// and a clock the test sets. Stored preferences set before Load are what the scene finds.
class GameSceneWorld {
  public:
    explicit GameSceneWorld(uint32_t seed = 12345);
    GameSceneWorld(const GameSceneWorld&) = delete;
    GameSceneWorld& operator=(const GameSceneWorld&) = delete;

    TestWorld t;
    platform::RecordingEventAnalytics* events = nullptr;
    platform::RecordingCustomEvents* custom = nullptr;
    Installed<platform::RecordingDevice> device;
    Installed<platform::SettableClock> clock;

    // Loads the game scene (or loads it afresh) and runs its first frame.
    void Load();
    // Runs frames until a load that the game asked for has happened.
    bool RunUntilReloaded();

    Varn::IslandsNamespace::LevelManager& Manager() const;
    Varn::GeneratorNameSpace::Generator& Gen() const;
    ScoreMenu& Menu() const;
    Varn::IslandsNamespace::PlayerIslands& Player() const;
    InGameUI& Ui() const;

    // Every stage of every level becomes `stage`.
    void UseStage(const Varn::GeneratorNameSpace::StageSetting& stage);
    // A small stage whose boss arrives at once: a free tile, a chest, a boss of one tile.
    static Varn::GeneratorNameSpace::StageSetting QuickStage();
    // The current stage's boss group, or nullptr.
    Varn::IslandsNamespace::ControlSystem* Boss() const;
    // Ends the running stage the way a battle does: the boss or the player's group breaks up.
    void DefeatBoss();
    void DefeatPlayer();
    // Runs the result screen's sequence to its end and presses next.
    void PressNext();
};

}  // namespace testing_support
