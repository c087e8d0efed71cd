/*
 * Checks the loaded stage settings as numbers, then starts stages with them and looks at what
 * appears in the world. The first test compares neighbouring stages and neighbouring levels; the
 * parameterised one starts each stage under several seeds and counts its placements; the last
 * steers a player until the boss arrives. Tests that start a stage register the templates, add the
 * camera and give the generator its levels before StartStage. Failures during a start are read
 * from the log that TestWorld captures.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/PlayerIslands.h"
#include "levels/SettingsReader.h"
#include "support/StageScene.h"

using engine::Vec3;
using testing_support::StageScene;
using testing_support::TestWorld;
using Varn::GeneratorNameSpace::SettingsReader;
using Varn::GeneratorNameSpace::StageSetting;
using Varn::IslandsNamespace::IslandSystem;

namespace {

// A search from the end that is bounded at position 0 can match only at the start, so "error: "
// further along a line does not count. The text "no free cell" counts wherever it stands.
std::vector<std::string> Errors(const TestWorld& t) {
    std::vector<std::string> out;
    for (const std::string& line : t.log.Lines())
        if (line.rfind("error: ", 0) == 0 || line.find("no free cell") != std::string::npos)
            out.push_back(line);
    return out;
}

// The viewport runs from 0 to 1 on both axes, and a tenth is added on each side. A point at x =
// 1.05 is off the screen but still counts as in view; one at x = 1.2 does not.
bool InExtendedView(const engine::Camera& camera, const Vec3& p) {
    const Vec3 v = camera.WorldToViewportPoint(p);
    return v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
}

TEST(ShippedStages, RampFromAGentleFirstStageToAFightInTheFifth) {
    TestWorld t;
    scenes::Templates::RegisterAll();
    const SettingsReader::Loaded loaded = SettingsReader::LoadAll();
    ASSERT_EQ(loaded.levels.size(), 5u);
    for (const auto& level : loaded.levels) {
        for (int i = 1; i < 5; ++i) {
            const StageSetting& a = level.GetStage(i - 1);
            const StageSetting& b = level.GetStage(i);
            // Equal values pass, so a ramp may stay level between two stages but may not fall.
            EXPECT_LE(a.EnemesCount, b.EnemesCount);
            EXPECT_LE(a.EnemyInfluence, b.EnemyInfluence);
            EXPECT_LE(a.BossSize, b.BossSize);
            EXPECT_LE(a.BossInfluence, b.BossInfluence);
        }
        EXPECT_LE(level.Stage1.EnemesCount, 1) << "the first stage is gentle";
        // The comparison is strict: with 10 in the fourth stage, 20 in the fifth fails and 21
        // passes.
        EXPECT_GT(level.Stage5.BossInfluence, level.Stage4.BossInfluence * 2)
            << "the fifth boss is the fight";
        for (int i = 0; i < 5; ++i)
            EXPECT_GT(level.GetStage(i).BossSize, 0) << "every stage can be won";
    }
    // Later levels bring no fewer enemies than earlier ones. (The fifth boss of the first level
    // is not the weakest: its players meet fewer enemies and bring more to the fight; the
    // simulator's win rates, docs/balance.md, say how hard a level is.)
    auto enemies = [](const auto& level) {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += level.GetStage(i).EnemesCount;
        return n;
    };
    // Only the totals over five stages are compared, so a single stage of a later level may have
    // fewer enemies than the same stage one level earlier.
    for (size_t i = 1; i < loaded.levels.size(); ++i)
        EXPECT_LE(enemies(loaded.levels[i - 1]), enemies(loaded.levels[i]));
}

// Both level and stage count from zero, as StartStage takes them.
struct StageCase {
    int level, stage;
    uint32_t seed;
};

class ShippedStage : public ::testing::TestWithParam<StageCase> {};

// Every placement of every shipped stage finds a free cell, and the enemies and the boss land
// outside the camera's extended view at the start.
TEST_P(ShippedStage, PlacesEverythingWithTheEnemiesAndTheBossOutOfView) {
    const StageCase& c = GetParam();
    TestWorld t{c.seed};
    scenes::Templates::RegisterAll();
    StageScene scene{t};
    const engine::Camera& camera = scene.AddCamera();  // the game's pose
    SettingsReader::Loaded loaded = SettingsReader::LoadAll();
    ASSERT_TRUE(loaded.problems.empty());
    scene.generator.Levels = loaded.levels;
    // The pointers reach into the generator's own levels, so this change has to come before
    // StartStage for the start to see it.
    for (auto& level : scene.generator.Levels)
        for (StageSetting* s :
             {&level.Stage1, &level.Stage2, &level.Stage3, &level.Stage4, &level.Stage5})
            s->TimeBeforeBoss = 0;  // the boss is placed during the start as well
    scene.generator.StartStage(c.level, c.stage);
    const StageSetting& s = scene.generator.CurrentStage();

    // The message after the macro is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors(t).empty()) << Errors(t).front();
    int groups = 0, enemies = 0, bosses = 0;
    for (IslandSystem* g : t.world.FindAll<IslandSystem>()) {
        // Enemies and bosses are told from debris groups by their type; groups may lie in view, so
        // they skip the position check.
        if (!dynamic_cast<Varn::Utility::FreeInputIslandSystem*>(g)) {
            ++groups;
            continue;
        }
        EXPECT_FALSE(InExtendedView(camera, g->GetTransform().Position()));
        // A set IconPlacer marks the boss. The conditional picks the counter itself, and the
        // increment applies to that one.
        ++(g->IconPlacer ? bosses : enemies);
    }
    EXPECT_EQ(enemies, s.EnemesCount);
    EXPECT_EQ(bosses, 1);
    // Debris of size 2 or more is expected as one IslandSystem per piece counted in DebrisCount.
    // Smaller debris makes no group and is counted among the single placements instead.
    if (s.DebrisSize >= 2) {
        EXPECT_EQ(groups, s.DebrisCount);
    } else {
        EXPECT_EQ(groups, 0);
        // Each single placement, plus the free tiles that enemy and boss attempts put around.
        const auto singles =
            static_cast<size_t>(s.DebrisCount + s.DrowersCount + s.Chests + s.Mines);
        // The count has a range because enemy and boss attempts may leave free tiles. With 16
        // singles, 2 enemies of size 3 and a boss of size 5, it may lie between 16 and 16 + 6 + 5
        // = 27.
        EXPECT_GE(scene.Placed().size(), singles);
        EXPECT_LE(scene.Placed().size(),
                  singles + static_cast<size_t>(s.EnemesCount * s.EnemySize + s.BossSize));
    }
}

std::vector<StageCase> AllStages() {
    std::vector<StageCase> out;
    // Five levels, five stages and three seeds make 75 cases, from {0, 0, 1} to {4, 4, 99}.
    for (int level = 0; level < 5; ++level)
        for (int stage = 0; stage < 5; ++stage)
            for (uint32_t seed : {1u, 7u, 99u}) out.push_back({level, stage, seed});
    return out;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedStage, ::testing::ValuesIn(AllStages()),
                         [](const ::testing::TestParamInfo<StageCase>& tc) {
                             // Names count from one while the case counts from zero: {0, 2, 7}
                             // becomes Level1Stage3Seed7. Names must be unique within the suite,
                             // so all three fields take part.
                             return "Level" + std::to_string(tc.param.level + 1) + "Stage" +
                                    std::to_string(tc.param.stage + 1) + "Seed" +
                                    std::to_string(tc.param.seed);
                         });

// The first stage of the first level played through a steered joystick until the boss comes.
TEST(ShippedStages, TheFirstStagePlaysToTheBossesArrivalWithoutAnError) {
    TestWorld t;
    scenes::Templates::RegisterAll();
    StageScene scene{t};
    engine::Camera& camera = scene.AddCamera();
    engine::SceneObject& canvas = t.Create("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    auto& stick =
        t.world.CreateObject("Stick", &canvas.GetTransform()).AddBehaviour<engine::Joystick>();
    scene.islands.manager.player =
        &scene.islands.PlayerFollowedByCamera(stick, &camera.GetObject());

    scene.generator.Levels = SettingsReader::LoadAll().levels;
    ASSERT_EQ(scene.generator.Levels.size(), 5u);
    scene.generator.StartStage(0, 0);
    // The event is raised by hand and after StartStage, because its argument comes from the stage
    // that is then current.
    Varn::IslandsNamespace::LevelManager::OnGameAreaSizeChanged().Invoke(
        scene.generator.CurrentStage().GameArea);
    const int countdown = scene.generator.CurrentStage().TimeBeforeBoss;
    // A slow circle through the area.
    for (int second = 0; second <= countdown; ++second) {
        // The angle grows by 0.3 radians a second, so a full turn takes about 21 seconds, and the
        // direction keeps length one.
        const float a = 0.3f * static_cast<float>(second);
        stick.SetDirection({std::cos(a), std::sin(a)});
        t.RunSeconds(1.0);
    }
    EXPECT_TRUE(t.log.Contains("Boss is Go!!!"));
    EXPECT_TRUE(scene.generator.bossTransf);
    EXPECT_TRUE(scene.bossMarker.GetObject().ActiveSelf());
    EXPECT_TRUE(Errors(t).empty()) << Errors(t).front();
}

}  // namespace
