/*
 * Pins down what the level and stage events contain, which recorder receives them and when the
 * event buffer is sent. A test stores progress in Prefs, calls the static senders and reads the
 * recorded events back, in several cases as JSON text, so that key order and value types count
 * too. Regular events and custom events have separate recorders, and some events reach both. Prefs
 * and the recorders are reached through static calls, so the fixture builds its TestWorld before
 * it starts recording.
 */
#include <gtest/gtest.h>

#include "engine/world/Prefs.h"
#include "levels/LevelEvents.h"
#include "platform/Analytics.h"
#include "support/EventParam.h"
#include "support/TestWorld.h"

using platform::EventParams;
using testing_support::Param;
using testing_support::TestWorld;
using Varn::GeneratorNameSpace::LevelEvents;

namespace {

struct LevelEventsTest : ::testing::Test {
    TestWorld t;
    platform::RecordingEventAnalytics& events = platform::Analytics::RecordEvents();
    platform::RecordingCustomEvents& custom = platform::Analytics::RecordCustom();
};

TEST_F(LevelEventsTest, TheFirstStartCarriesNumberOneInOrderAndKind) {
    // A stored 1 comes out as 1 in the events, so the senders report the start counters as they
    // find them.
    engine::Prefs::SetInt("LevelStartCountAllTime", 1);
    engine::Prefs::SetInt("StageStartCountAllTime", 1);
    LevelEvents::SendLevelStart();
    LevelEvents::SendStageStart(0);

    ASSERT_EQ(events.Names(), (std::vector<std::string>{"level_start", "stage_start"}));
    EXPECT_EQ(events.events[0].event.params.ToJson(),
              R"({"level_number":1,"level_count":1,"level_diff":"normal","level_loop":1,)"
              R"("level_random":false,"level_type":"normal"})");
    // The stage argument is an index from 0, so 0 is reported as stage_number 1.
    EXPECT_EQ(events.events[1].event.params.ToJson(),
              R"({"level_number":1,"stage_count":1,"stage_number":1,"level_diff":"normal",)"
              R"("level_type":"normal","stage_name":"1","level_random":false,"level_loop":1,)"
              R"("level_count":1})");
    EXPECT_EQ(events.sends, 1) << "only the stage start sends the buffer";
    // No send had happened when the stage start was recorded, so the one send comes after it and
    // carries both events.
    EXPECT_EQ(events.events[1].sendsBefore, 0);
    ASSERT_EQ(custom.Names(), (std::vector<std::string>{"level_start"}));
    EXPECT_EQ(custom.events[0].params, events.events[0].event.params);
}

TEST_F(LevelEventsTest, SevenLevelsWonGiveLevelEightOfTheSecondLoop) {
    engine::Prefs::SetInt("Level", 7);
    const EventParams p = LevelEvents::LevelStart();
    EXPECT_EQ(Param<int32_t>(p, "level_number"), 8);
    EXPECT_EQ(Param<int32_t>(p, "level_loop"), 2);
    engine::Prefs::SetInt("Level", -4);  // read as no level won
    EXPECT_EQ(Param<int32_t>(LevelEvents::LevelStart(), "level_number"), 1);
}

TEST_F(LevelEventsTest, ALossInTheThirdStageReportsStageThreeThenHalfTheLevel) {
    engine::Prefs::SetInt("StageStartCountAllTime", 9);
    LevelEvents::SendStageFinish(false, 2);
    LevelEvents::SendLevelFinish(false, 2);
    ASSERT_EQ(events.Names(), (std::vector<std::string>{"stage_finish", "level_finish"}));
    // stage_name follows the stored stage count 9, not stage_number 3.
    EXPECT_EQ(events.events[0].event.params.ToJson(),
              R"({"level_number":1,"stage_number":3,"stage_count":9,"level_diff":"normal",)"
              R"("level_type":"normal","result":"lose","time":0,"progress":0,"continue":0,)"
              R"("stage_name":"9","level_random":false,"level_loop":1,"level_count":0})");
    // Index 2 lies halfway to the last index 4, hence progress 50. The stage's own progress is 0
    // after a loss.
    EXPECT_EQ(events.events[1].event.params.ToJson(),
              R"({"level_number":1,"level_count":0,"level_diff":"normal","level_type":"normal",)"
              R"("result":"lose","time":0,"progress":50,"continue":0})");
    EXPECT_EQ(events.sends, 2) << "each finish of a loss sends the buffer";
    EXPECT_EQ(custom.Names(), (std::vector<std::string>{"level_finish"}));
}

TEST_F(LevelEventsTest, AWonFifthStageReportsFullProgressWithoutASendAfterTheLevel) {
    engine::Prefs::SetInt("Level", 3);
    LevelEvents::SendStageFinish(true, 4);
    LevelEvents::SendLevelFinish(true, 4);
    const EventParams& stage = events.events[0].event.params;
    const EventParams& level = events.events[1].event.params;
    EXPECT_EQ(Param<std::string>(stage, "result"), "win");
    EXPECT_EQ(Param<int32_t>(stage, "progress"), 100);
    EXPECT_EQ(Param<int32_t>(level, "progress"), 100);
    EXPECT_EQ(Param<int32_t>(level, "level_number"), 4);
    // One send for the two finishes of a win, against two for a loss.
    EXPECT_EQ(events.sends, 1);
}

TEST_F(LevelEventsTest, TheResultEventFollowsTheUnitCount) {
    // Two units left make a Win and none a Lose. The island count does not decide it.
    LevelEvents::SendResult(6, 2);
    LevelEvents::SendResult(3, 0);
    ASSERT_EQ(custom.Names(), (std::vector<std::string>{"Win", "Lose"}));
    EXPECT_EQ(custom.events[0].params.ToJson(), R"({"Islands":6,"Units":2})");
    EXPECT_TRUE(events.events.empty());
}

TEST_F(LevelEventsTest, TimeRoundsHalvesToTheEvenSecond) {
    // 1/16 s frames add up exactly.
    const auto runTo = [&](double seconds) {
        while (t.world.SecondsSinceSceneLoad() < seconds) t.world.Step(0.0625);
    };
    // The steps land exactly on 2.5, where rounding halves up would give 3. The next half, 3.5,
    // goes up to the even 4.
    runTo(2.5);
    EXPECT_EQ(LevelEvents::Time(), 2);
    runTo(3.5);
    EXPECT_EQ(LevelEvents::Time(), 4);
    runTo(3.5625);
    EXPECT_EQ(LevelEvents::Time(), 4);
}

}  // namespace
