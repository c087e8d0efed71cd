#include <gtest/gtest.h>

#include "frontend/InputScript.h"
#include "support/Expect.h"

using frontend::InputScript;
using Kind = frontend::InputScript::Event::Kind;
using testing_support::ExpectNear;

TEST(InputScriptTest, ClicksAndDragsBecomePointerEventsOnTheirFrames) {
    const auto script =
        InputScript::Parse("30 click Play; ; 10 click 0.25 0.75; 40 drag 0 1 1 0 44");
    ASSERT_TRUE(script) << script.Error();
    const auto click = script->EventsAt(10);
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].kind, Kind::Down);
    ExpectNear(click[0].at, {0.25f, 0.75f});
    ASSERT_EQ(script->EventsAt(12).size(), 1u);
    EXPECT_EQ(script->EventsAt(12)[0].kind, Kind::Up);
    EXPECT_EQ(script->EventsAt(30)[0].target, "Play");
    EXPECT_EQ(script->EventsAt(32)[0].kind, Kind::Up);

    // The drag goes down at its start, moves evenly and lets go at its end.
    EXPECT_EQ(script->EventsAt(40)[0].kind, Kind::Down);
    EXPECT_EQ(script->EventsAt(42)[0].kind, Kind::Move);
    ExpectNear(script->EventsAt(42)[0].at, {0.5f, 0.5f});
    EXPECT_EQ(script->EventsAt(44)[0].kind, Kind::Up);
    ExpectNear(script->EventsAt(44)[0].at, {1, 0});
    EXPECT_EQ(script->LastFrame(), 44u);
}

TEST(InputScriptTest, StepsThatCannotBeReadAreRefusedWithTheirText) {
    for (const char* bad : {"click 0.5 0.5", "10 click 1.5 0.5", "10 click", "10 drag 0 0 1 1 10",
                            "10 drag 0 0 1", "10 wiggle", "10 key w", "10 unfocus 5",
                            // Frames the stream would read as nearly 2^64, or that no run reaches,
                            // and a drag of one event a frame for days.
                            "-3 click Play", "10 key w -1", "1000001 click Play",
                            "10 unfocus 99999999999", "0 drag 0 0 1 1 999999"}) {
        const auto script = InputScript::Parse(std::string{"1 click 0.5 0.5; "} + bad);
        EXPECT_FALSE(script) << bad;
        EXPECT_NE(script.Error().find(bad), std::string::npos) << script.Error();
    }
}
