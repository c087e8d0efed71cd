/*
 * Wraps the shipped game scene for tests. The constructor only registers the scene; Load builds
 * it, and from then on the accessors reach the generator, menu and player through the level
 * manager's static instance. They dereference without checking, so they need a loaded scene. The
 * stage helpers write settings into the generator or break up a group, after which the caller runs
 * frames to see the outcome.
 */
#include "support/GameSceneWorld.h"

#include "engine/ui/Button.h"
#include "scenes/GameScene.h"
#include "scenes/Templates.h"

namespace testing_support {

using Varn::GeneratorNameSpace::StageSetting;
using Varn::IslandsNamespace::LevelManager;

// Local time starts at 13:00 on 24 December 2026, so results don't depend on the day the test
// runs.
GameSceneWorld::GameSceneWorld(uint32_t seed)
    : t(seed),
      events(&platform::Analytics::RecordEvents()),
      custom(&platform::Analytics::RecordCustom()),
      clock(std::chrono::local_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{13}) {
    scenes::GameScene::Register(t.world);
}

void GameSceneWorld::Load() {
    t.world.LoadScene(scenes::GameScene::Index);
    t.RunFrames(1);
}

bool GameSceneWorld::RunUntilReloaded() {
    // Kept for comparison only: the old manager may be gone after a frame, so it is not
    // dereferenced. Three frames without a new manager give false.
    const LevelManager* before = LevelManager::Instance.Get();
    for (int i = 0; i < 3; ++i) {
        t.RunFrames(1);
        if (LevelManager::Instance && LevelManager::Instance.Get() != before) return true;
    }
    return false;
}

LevelManager& GameSceneWorld::Manager() const {
    return *LevelManager::Instance;
}
Varn::GeneratorNameSpace::Generator& GameSceneWorld::Gen() const {
    return *Manager().generator;
}
ScoreMenu& GameSceneWorld::Menu() const {
    return *Manager().menu;
}
Varn::IslandsNamespace::PlayerIslands& GameSceneWorld::Player() const {
    return *Manager().player;
}
InGameUI& GameSceneWorld::Ui() const {
    return *InGameUI::Instance;
}

void GameSceneWorld::UseStage(const StageSetting& stage) {
    for (auto& level : Gen().Levels)
        level.Stage1 = level.Stage2 = level.Stage3 = level.Stage4 = level.Stage5 = stage;
}

StageSetting GameSceneWorld::QuickStage() {
    StageSetting s;
    s.GameArea = 20;
    s.DebrisCount = 1;
    s.DebrisSize = 1;
    s.Debris.list.push_back({0.0f, 0.0f, 1.0f, &scenes::Templates::PlainTile()});
    s.Drowers.list.push_back({0.0f, 0.0f, 1.0f, &scenes::Templates::DrowningUnit()});
    // Both lists are reordered after their entries are in, since pushing to the list alone skips
    // that step.
    s.Debris.Reorder();
    s.Drowers.Reorder();
    s.Chests = 1;
    s.BossSize = 1;
    s.TimeBeforeBoss = 0;
    return s;
}

Varn::IslandsNamespace::ControlSystem* GameSceneWorld::Boss() const {
    const auto& placer = Gen().bossTransf;
    if (!placer) return nullptr;
    // The generator keeps a transform, not the group, so the nearest ancestor carrying a
    // ControlSystem, the transform's own object included, is taken as the boss.
    for (engine::Transform* p = placer.Get(); p; p = p->Parent())
        if (auto* group = p->GetObject().GetBehaviour<Varn::IslandsNamespace::ControlSystem>())
            return group;
    return nullptr;
}

void GameSceneWorld::DefeatBoss() {
    // Without a boss this does nothing.
    if (auto* boss = Boss()) boss->DisableIsland(boss->GetTransform().Position());
}

void GameSceneWorld::DefeatPlayer() {
    Player().DisableIsland(Player().GetTransform().Position());
}

void GameSceneWorld::PressNext() {
    engine::Button& next = *Menu().NextButton;
    t.RunUntil([&] { return next.Accepts(); }, 10.0);
    next.Click();
}

}  // namespace testing_support
