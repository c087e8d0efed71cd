// The boss countdown, the boss and its marker, and the two reinforcements.
#include <algorithm>

#include "ads/AdBonus.h"
#include "ads/AdvertManager.h"
#include "engine/base/Log.h"
#include "engine/world/Random.h"
#include "engine/world/Screen.h"
#include "engine/world/Time.h"
#include "islands/ControlSystem.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "screens/StartScreen.h"
#include "world/GenericIsland.h"
#include "world/UnitsIsland.h"

namespace Varn::GeneratorNameSpace {

using engine::Vec3;
using IslandsNamespace::ControlSystem;
using IslandsNamespace::GenericIsland;
using IslandsNamespace::LevelManager;
using IslandsNamespace::UnitsIsland;

// Counts down by frame time and shrinks the timer along x to the share of time left: with a time
// of 60 and 45 left, the x scale is 0.75 while y and z stay 1. A time of 0 or less skips the loop,
// and with it the division by time, and calls the boss at once.
engine::Routine Generator::TimerProcess() {
    const int time = currentStage_.TimeBeforeBoss;
    float t = static_cast<float>(time);
    while (t > 0.0f) {
        t -= engine::Time::DeltaTime();
        if (bossTimer)
            bossTimer->SetLocalScale(Vec3{1.0f} +
                                     Vec3{1, 0, 0} * (t / static_cast<float>(time) - 1.0f));
        co_await engine::WaitEndOfFrame();
    }
    CallBoss();
}

void Generator::CallBoss() {
    engine::Log::Write("Boss is Go!!!");
    if (currentStage_.BossSize <= 0) return;
    if (!bossIslandPrefab) {
        engine::Log::Error("CallBoss: the generator has no boss template");
        return;
    }
    const std::shared_ptr<Generic::Node> cell = TakeCellOutsideView("the boss", 1);
    if (!cell) return;
    DropUnits(currentStage_.BossInfluence, cell->Position);
    ControlSystem* sys = CreateIsland(currentStage_.BossSize, "Boss", cell, bossIslandPrefab);
    if (!sys) return;
    // The stage is won through this subscription, when the boss's group reports that it is
    // disabled. CallWinState ignores the call unless a stage is being played.
    sys->OnDisableIsland.Add(engine::Ref<ControlSystem>{sys}, [] { LevelManager::CallWinState(); });
    // UpdateMarker returns early while bossTransf is unset. The group's own transform stands in
    // when there is no IconPlacer.
    bossTransf =
        sys->IconPlacer ? sys->IconPlacer : engine::Ref<engine::Transform>{&sys->GetTransform()};
    if (bossMarker) bossMarker->GetObject().SetActive(true);
}

void Generator::OnFixedStep() {
    UpdateMarker();
}

void Generator::UpdateMarker() {
    if (!bossTransf || !mainCamera) return;
    // The steps work on view fractions first and on pixels last. inView has to be settled before
    // the clamp, which pulls x and y inside the same limits. An x of 1.4 becomes 0.95, or 1026 on
    // a screen 1080 wide.
    bossMarkerPos = mainCamera->WorldToViewportPoint(bossTransf->Position());
    // In view the boss shows its crown and its labels, which the marker would cover: the
    // marker points the way only while the boss is out of sight.
    const bool inView = bossMarkerPos.z > 0.0f && bossMarkerPos.x > 0.05f &&
                        bossMarkerPos.x < 0.95f && bossMarkerPos.y > 0.05f &&
                        bossMarkerPos.y < 0.95f;
    bossMarkerPos.x = std::clamp(bossMarkerPos.x, 0.05f, 0.95f);
    bossMarkerPos.y = std::clamp(bossMarkerPos.y, 0.05f, 0.95f);
    // The length covers x, y and z and is taken before the scaling to pixels, so the screen size
    // does not enter into the alpha.
    const float m = glm::length(bossMarkerPos);
    // White minus black times (1 - m): white with alpha m.
    if (bossMarkerImage)
        bossMarkerImage->color = engine::Color{1.0f, 1.0f, 1.0f, inView ? 0.0f : m};
    bossMarkerPos.x *= engine::Screen::Width();
    bossMarkerPos.y *= engine::Screen::Height();
    if (bossMarker) bossMarker->SetPosition(bossMarkerPos);
}

void Generator::HelpPlayer() {
    // The level starts when the ad closes, watched or not; the help comes with the reward,
    // after the first stage is built. One start at most is pending.
    engine::Ref<StartScreen> screen = screenStart;
    AdvertManager::OnClose.Clear();
    // The handler holds its own reference and tests it again, because the screen may be gone by
    // the time the ad closes.
    AdvertManager::OnClose.Add(screen, [screen] {
        if (screen) screen->StartGame();
    });
    // Offline there is no ad and so no bonus; the player is told why nothing happened.
    if (!AdBonus::StartUnitBonus(this) && screen) screen->ShowNoConnection();
}

void Generator::SpawnHelp() {
    // One draw picks both places, so they stay paired: 0.7 gives (2, 0, 0) with (0, 0, -2), and
    // 0.3 gives the two opposite places. Both get a tile and a unit from the current stage's
    // pools.
    const float r = engine::Random::Value();
    const engine::Template* firstTile = currentStage_.Debris.GetRandom();
    const Vec3 first = r > 0.5f ? Vec3{2, 0, 0} : Vec3{-2, 0, 0};
    const Vec3 second = r > 0.5f ? Vec3{0, 0, -2} : Vec3{0, 0, 2};
    CopyAtRoot(firstTile, first);
    CopyAtRoot(currentStage_.Debris.GetRandom(), second);
    CopyAtRoot(currentStage_.Drowers.GetRandom(), first);
    CopyAtRoot(currentStage_.Drowers.GetRandom(), second);
}

// Gives the player's group at most one tile and four units. The two gifts are decided separately,
// so a group without an open tile can still receive units.
void Generator::HelpOnEndStage() {
    engine::Ref<IslandsNamespace::PlayerIslands> player = LevelManager::Player();
    if (!player) {
        engine::Log::Write("HelpOnEndStage: there is no player's group to help");
        return;
    }
    std::vector<GenericIsland*> open;
    std::vector<UnitsIsland*> seats;
    for (const auto& tile : player->Islands) {
        if (!tile) continue;
        // A tile with fewer than 3 connections counts as open; the same tile can also go on the
        // seats list.
        if (tile->GetConnectedIslands().size() < 3) open.push_back(tile.Get());
        auto* units = dynamic_cast<UnitsIsland*>(tile.Get());
        if (units && units->GetEmptyUnitContainerCount() > 0) seats.push_back(units);
    }

    if (open.empty()) {
        engine::Log::Write("HelpOnEndStage: no tile of the group has an open side; no tile given");
    } else {
        GenericIsland* t =
            open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
        if (auto* side = t->GetClosestSide(Vec3{0.0f})) {
            CopyAtRoot(currentStage_.Debris.GetRandom(), t->IslandPosition() + side->Side);
        } else {
            engine::Log::Write("HelpOnEndStage: the chosen tile has no open side; no tile given");
        }
    }

    if (seats.empty()) {
        engine::Log::Write("HelpOnEndStage: no tile of the group has a free seat; no units given");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const engine::Template* unit = currentStage_.Drowers.GetRandom();
        // Tiles are drawn with replacement from a list made before the loop, so one tile can be
        // chosen for several units.
        UnitsIsland* u =
            seats[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(seats.size())))];
        CopyAtRoot(unit, u->GetTransform().Position());
    }
}

}  // namespace Varn::GeneratorNameSpace
