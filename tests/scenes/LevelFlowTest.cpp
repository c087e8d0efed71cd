/*
 * Runs the level flow headless: starting a level, winning or losing its stages, and moving on to
 * the next stage or a reloaded scene. The tests load the game scene, start play through the
 * manager and mostly force results with DefeatBoss and DefeatPlayer instead of fighting. Outcomes
 * are read from scene objects, stored prefs and the recorded events, which Last and Count look up
 * by name. A quick stage is put in after Load and before StartGame, so the stage that starts is
 * the quick one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/Prefs.h"
#include "engine/world/Time.h"
#include "levels/SettingsReader.h"
#include "support/EventParam.h"
#include "support/GameSceneWorld.h"
#include "world/Unit.h"

using testing_support::GameSceneWorld;
using testing_support::Param;
using Varn::GeneratorNameSpace::StageSetting;
using Varn::IslandsNamespace::LevelManager;

namespace {

// The last event of that name the event analytics received.
const platform::EventParams& Last(const platform::RecordingEventAnalytics& events,
                                  const std::string& name) {
    // Searched from the back, because one test sends the same event name several times and the
    // newest is the one wanted.
    for (auto it = events.events.rbegin(); it != events.events.rend(); ++it)
        if (it->event.name == name) return it->event.params;
    // The result is a reference, so a miss needs an object that outlives the call. ADD_FAILURE
    // marks the test failed but lets it run on, since a fatal assertion cannot be used in a
    // function that returns a value.
    static const platform::EventParams none;
    ADD_FAILURE() << "no " << name;
    return none;
}

size_t Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

struct LevelFlowTest : ::testing::Test {
    GameSceneWorld g;
};

// The shipped settings: the stored count of won levels picks the level, a negative one the
// first; the events carry the number of the level being played.
TEST_F(LevelFlowTest, TheStoredLevelPicksTheLevelSettingToPlay) {
    const auto shipped = Varn::GeneratorNameSpace::SettingsReader::LoadAll();
    // The cases below wrap at five levels and index up to 4, so another count would make their
    // expected values meaningless.
    ASSERT_EQ(shipped.levels.size(), 5u);
    struct Case {
        int stored;
        int levelIndex;
        int levelNumber;
        int loop;
    };
    // The index is the stored count modulo 5 and the loop is the count divided by 5, plus one: 7
    // gives index 2, number 8, loop 2, and 14 gives index 4, number 15, loop 3. The negative case
    // falls back to index 0, number 1, loop 1.
    for (const Case c :
         {Case{0, 0, 1, 1}, Case{7, 2, 8, 2}, Case{-3, 0, 1, 1}, Case{14, 4, 15, 3}}) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetInt("Level", c.stored);
        g.Load();
        EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
        g.Manager().StartGame();
        // The manager keeps the raw stored value, even -3; the fallback to the first level shows
        // in the index and the event numbers.
        EXPECT_EQ(g.Manager().level, c.stored);
        EXPECT_EQ(g.Gen().CurrentLevelId, c.levelIndex);
        EXPECT_EQ(g.Gen().CurrentStageId, 0);
        const int area = shipped.levels[static_cast<size_t>(c.levelIndex)].Stage1.GameArea;
        EXPECT_EQ(g.Gen().CurrentStage().GameArea, area);
        EXPECT_EQ(LevelManager::Size(), static_cast<float>(area));
        const platform::EventParams& start = Last(*g.events, "level_start");
        EXPECT_EQ(Param<int32_t>(start, "level_number"), c.levelNumber);
        EXPECT_EQ(Param<int32_t>(start, "level_loop"), c.loop);
        EXPECT_EQ(engine::Prefs::GetInt("Level"), c.stored) << "read, not rewritten";
    }
    EXPECT_FALSE(g.t.log.Contains("error:"));
}

TEST_F(LevelFlowTest, AWonStageShowsTheResultAndNextBuildsTheFollowingStageAtOnce) {
    g.Load();
    g.UseStage(GameSceneWorld::QuickStage());
    std::vector<int> areas;
    // Subscribed before the start, so that the first stage's size is caught as well as the one
    // after next.
    LevelManager::OnGameAreaSizeChanged().Add([&](int s) { areas.push_back(s); });
    g.Manager().StartGame();
    ASSERT_TRUE(g.t.log.Contains("Boss is Go!!!")) << "TimeBeforeBoss 0: in place at once";
    ASSERT_NE(g.Boss(), nullptr);
    EXPECT_TRUE(g.Gen().bossMarker->GetObject().ActiveSelf());
    g.t.RunSeconds(0.5);
    auto& unit = *g.Player().Units.at(0);
    // Wounded before the win, so that full health afterwards proves the win healed it.
    unit.SetCurrentHealth(0.25f);

    g.DefeatBoss();
    ScoreMenu& menu = g.Menu();
    EXPECT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_TRUE(menu.Win);
    EXPECT_FALSE(menu.Lose);
    EXPECT_EQ(menu.stage, 1);
    EXPECT_FALSE(g.Manager().inputCanvas->ActiveSelf());
    EXPECT_EQ(unit.CurrentHealth(), unit.maxHealth);
    EXPECT_EQ(g.custom->Names().back(), "Win");

    // A later result of the same stage changes nothing and sends nothing.
    g.DefeatPlayer();
    EXPECT_TRUE(menu.Win);
    EXPECT_FALSE(menu.Lose);
    EXPECT_EQ(Count(g.custom->Names(), "Win") + Count(g.custom->Names(), "Lose"), 1u);

    // These references turn false once their object is destroyed, which the check after next
    // relies on. The loop starts at 1 because child 0 is the zone mask, which has to survive the
    // change of stage.
    std::vector<engine::Ref<engine::SceneObject>> placed;
    engine::Transform& generator = g.Gen().GetTransform();
    for (size_t i = 1; i < generator.ChildCount(); ++i)
        placed.emplace_back(&generator.GetChild(i).GetObject());
    // With nothing placed, the later check that the pickups are gone would pass without testing
    // anything.
    ASSERT_FALSE(placed.empty());

    g.PressNext();
    g.t.RunFrames(1);
    EXPECT_EQ(generator.GetChild(0).GetObject().Name(), "ZoneMask") << "never cleaned";
    EXPECT_EQ(generator.GetChild(0).LocalScale(), engine::Vec3{4.0f});
    for (const auto& o : placed) EXPECT_FALSE(o) << "the last stage's pickups are gone";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(g.Gen().CurrentStageId, 1);
    EXPECT_FALSE(menu.GetObject().ActiveSelf());
    EXPECT_TRUE(g.Manager().inputCanvas->ActiveSelf());
    EXPECT_FALSE(menu.Win);
    EXPECT_FALSE(menu.Lose);
    // One entry comes from the start and one from next: the size is announced for the new stage
    // even when it equals the old one.
    EXPECT_EQ(areas, (std::vector<int>{20, 20}));
    const platform::EventParams& finish = Last(*g.events, "stage_finish");
    EXPECT_EQ(Param<std::string>(finish, "result"), "win");
    EXPECT_EQ(Param<int32_t>(finish, "stage_number"), 1);
    // Event numbers count from one, so CurrentStageId 1 is reported as stage 2, while the finish
    // event above still names stage 1.
    EXPECT_EQ(Param<int32_t>(Last(*g.events, "stage_start"), "stage_number"), 2);
    EXPECT_FALSE(g.t.log.Contains("error:"));
}

// Five won stages: the money is banked, "Level" goes up by exactly one and the scene is
// loaded afresh at normal speed, even when next is pressed twice in one frame.
TEST_F(LevelFlowTest, WinningTheFifthStageBanksTheMoneyRaisesTheLevelOnceAndReloads) {
    engine::Prefs::SetInt("Money", 10);
    g.Load();
    g.UseStage(GameSceneWorld::QuickStage());
    g.Manager().StartGame();
    // The 10 stored earlier plus these 8 make the 18 expected below, so the forced wins must add
    // no money of their own.
    engine::Prefs::SetInt("ExtraMoney", 8);
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_NE(g.Boss(), nullptr);
        g.DefeatBoss();
        EXPECT_EQ(g.Menu().stage, stage);
        // The fifth result is left open, because the test presses next itself, twice.
        if (stage < 5) g.PressNext();
    }
    g.t.RunUntil([&] { return g.Menu().NextButton->Accepts(); }, 10.0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the world stands still on the result";
    // No frame runs between the clicks, so the second arrives before the reload. If it counted,
    // the level would be 2 and level_finish would appear twice.
    g.Menu().NextButton->Click();
    g.Menu().NextButton->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Money"), 18);
    EXPECT_EQ(engine::Prefs::GetInt("ExtraMoney"), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
    const platform::EventParams& level = Last(*g.events, "level_finish");
    EXPECT_EQ(Param<std::string>(level, "result"), "win");
    EXPECT_EQ(Param<int32_t>(level, "progress"), 100);
    EXPECT_EQ(Param<int32_t>(level, "level_number"), 1);
    EXPECT_EQ(Count(g.events->Names(), "level_finish"), 1u);
    EXPECT_EQ(Count(g.events->Names(), "stage_finish"), 5u);

    ASSERT_TRUE(g.RunUntilReloaded());
    // The result screen left the time scale at 0; the reload has to bring it back, or the new
    // scene would stand still.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
    EXPECT_FALSE(g.t.log.Contains("error:"));
}

// Three stages won, the fourth lost: the screen keeps the three, next ends the level with
// the loss reported, "Level" stays, and the reloaded scene starts the level from its first
// stage with a new stage count.
TEST_F(LevelFlowTest, ALostStageLosesTheLevelAndTheNextStartPlaysItFromItsFirstStage) {
    g.Load();
    g.UseStage(GameSceneWorld::QuickStage());
    g.Manager().StartGame();
    for (int stage = 1; stage <= 3; ++stage) {
        g.DefeatBoss();
        g.PressNext();
    }
    EXPECT_EQ(g.Menu().stage, 3);
    g.DefeatPlayer();
    EXPECT_TRUE(g.Menu().Lose);
    // The number on the screen counts won stages, so the loss leaves it at 3, while the finish
    // event below reports the lost stage as number 4.
    EXPECT_EQ(g.Menu().stage, 3);
    EXPECT_EQ(g.custom->Names().back(), "Win") << "the name follows the units left, not the loss";
    g.t.RunSeconds(3.0);
    // Three seconds after the loss time still runs at full speed, unlike on the won screen, which
    // stops it.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    g.Menu().NextButton->Click();
    g.Menu().NextButton->Click();
    const platform::EventParams& stage = Last(*g.events, "stage_finish");
    EXPECT_EQ(Param<std::string>(stage, "result"), "lose");
    EXPECT_EQ(Param<int32_t>(stage, "stage_number"), 4);
    EXPECT_EQ(Param<int32_t>(stage, "progress"), 0);
    const platform::EventParams& level = Last(*g.events, "level_finish");
    EXPECT_EQ(Param<std::string>(level, "result"), "lose");
    EXPECT_EQ(Param<int32_t>(level, "progress"), 75);
    EXPECT_EQ(Count(g.events->Names(), "level_finish"), 1u);
    // Kept as a number before the reload, because the next start sends a newer stage_start and
    // Last would then find that one.
    const int stagesBefore =
        Param<int32_t>(Last(*g.events, "stage_start"), "stage_count").value_or(-1);

    ASSERT_TRUE(g.RunUntilReloaded());
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 0);
    g.UseStage(GameSceneWorld::QuickStage());
    g.Manager().StartGame();
    EXPECT_EQ(g.Gen().CurrentStageId, 0);
    const platform::EventParams& again = Last(*g.events, "stage_start");
    EXPECT_EQ(Param<int32_t>(again, "stage_number"), 1);
    // The stage number starts again at 1, but the count goes on across the reload and rises by one
    // for this start.
    EXPECT_EQ(Param<int32_t>(again, "stage_count"), stagesBefore + 1);
    EXPECT_FALSE(g.t.log.Contains("error:"));
}

// The second StartGame has to leave both the stored counter and the events alone. The expected 1
// presumes that no count was stored before the test.
TEST_F(LevelFlowTest, AStartedLevelIsNotStartedAgain) {
    g.Load();
    g.UseStage(GameSceneWorld::QuickStage());
    g.Manager().StartGame();
    g.Manager().StartGame();
    EXPECT_EQ(engine::Prefs::GetInt("LevelStartCountAllTime"), 1);
    EXPECT_EQ(Count(g.events->Names(), "level_start"), 1u);
}

}  // namespace
