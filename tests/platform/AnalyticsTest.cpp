/*
 * Checks what reported events become on disk: one JSON object per line, holding the event's name
 * and its parameters. LocalEventAnalytics collects events until SendBuffer appends them and keeps
 * them when the file cannot be opened, whereas LocalCustomEvents writes during the call. The last
 * test reaches both kinds through the static functions of Analytics, so it has to replace the
 * sinks before its temporary folder goes.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "platform/Analytics.h"
#include "platform/LocalCustomEvents.h"
#include "platform/LocalEventAnalytics.h"
#include "support/EventParam.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using platform::EventParams;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Holds one value of each kind: integer, boolean, fraction and text. The expected JSON strings in
// the tests spell these out, so a change here must be made there too.
EventParams Sample() {
    EventParams p;
    p.Add("level_number", 8)
        .Add("level_random", false)
        .Add("ratio", 0.5)
        .Add("level_diff", "normal");
    return p;
}

// A line is added only when its line end is met. For "a\nb" the result is just "a", and the
// leftover "b" fails the expectation below.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::string text = TempDir::Read(file), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    EXPECT_TRUE(line.empty()) << "every line ends with a line end";
    return lines;
}

TEST(EventParams, KeepTheOrderAndTheKindOfEveryValue) {
    const EventParams p = Sample();
    EXPECT_EQ(p.ToJson(),
              R"({"level_number":8,"level_random":false,"ratio":0.5,"level_diff":"normal"})");
    ASSERT_NE(p.Find("level_diff"), nullptr);
    EXPECT_EQ(testing_support::Param<std::string>(p, "level_diff"), "normal");
    EXPECT_EQ(p.Find("missing"), nullptr);
}

TEST(LocalEventAnalytics, AppendsTheBufferAsJsonLinesOnlyWhenSent) {
    TestWorld t;
    TempDir dir;
    platform::LocalEventAnalytics events{dir.Path()};
    events.ReportEvent("level_start", Sample());
    events.ReportEvent("stage_start", EventParams{}.Add("stage_number", 1));
    // Neither the constructor nor ReportEvent makes the file; it first appears with SendBuffer.
    EXPECT_FALSE(std::filesystem::exists(events.Path()));

    events.SendBuffer();
    EXPECT_EQ(events.Buffered(), 0u);
    events.ReportEvent("stage_finish", EventParams{}.Add("result", "lose"));
    events.SendBuffer();
    events.SendBuffer();  // nothing buffered: nothing written

    const std::vector<std::string> lines = Lines(events.Path());
    // Two lines come from the first send and one from the second. The third send adds none, and
    // the earlier lines are still there because each send appends.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        R"({"event":"level_start","params":{"level_number":8,"level_random":false,"ratio":0.5,"level_diff":"normal"}})");
    EXPECT_EQ(lines[2], R"({"event":"stage_finish","params":{"result":"lose"}})");
}

TEST(LocalEventAnalytics, KeepsTheEventsWhenTheFileCannotBeWritten) {
    TestWorld t;
    TempDir dir;
    // The folder is named but not made, which is what lets the opening fail.
    const auto missing = dir / "gone";
    platform::LocalEventAnalytics events{missing};
    events.ReportEvent("level_start", Sample());
    events.SendBuffer();
    EXPECT_EQ(events.Buffered(), 1u);
    EXPECT_TRUE(t.log.Contains("error: analytics: cannot open"));

    // The same object is used again: once the folder exists, the next send opens the file afresh
    // and writes the kept event exactly once.
    std::filesystem::create_directory(missing);
    events.SendBuffer();
    EXPECT_EQ(events.Buffered(), 0u);
    EXPECT_EQ(Lines(events.Path()).size(), 1u);
}

TEST(LocalCustomEvents, AppendEachEventAsItComes) {
    TestWorld t;
    TempDir dir;
    platform::LocalCustomEvents custom{dir.Path()};
    custom.CustomEvent("Win", EventParams{}.Add("Islands", 4).Add("Units", 2));
    custom.CustomEvent("Lose", EventParams{}.Add("Islands", 1).Add("Units", 0));
    // The sink is still alive here, so the lines cannot owe their presence to its destructor.
    const std::vector<std::string> lines = Lines(custom.Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], R"({"event":"Lose","params":{"Islands":1,"Units":0}})");

    // An error text from an outside library need not be UTF-8: the line is still written.
    custom.CustomEvent("ads_revenu", EventParams{}.Add("error", "bad \xff byte"));
    const std::vector<std::string> after = Lines(custom.Path());
    ASSERT_EQ(after.size(), 3u);
    // The byte ff cannot occur in UTF-8 and is replaced by U+FFFD, whose three bytes are EF BF BD.
    // A raw string would not process these escapes, hence the escaped quotes; the space before
    // "byte" also ends the hex escape, since b is a hex digit.
    EXPECT_EQ(after[2],
              "{\"event\":\"ads_revenu\",\"params\":{\"error\":\"bad \xEF\xBF\xBD byte\"}}");
}

TEST(Analytics, TheLocalSinksWriteIntoTheDataDirectory) {
    TestWorld t;
    TempDir dir;
    platform::Analytics::UseLocalSinks(dir.Path());
    platform::Analytics::Events().ReportEvent("level_start", Sample());
    // Events() needs this send before its file can be read, while Custom() below needs none.
    platform::Analytics::Events().SendBuffer();
    platform::Analytics::Custom().CustomEvent("level_start", Sample());
    EXPECT_EQ(Lines(dir / "events.jsonl").size(), 1u);
    EXPECT_EQ(Lines(dir / "custom_events.jsonl").size(), 1u);
    platform::Analytics::RecordEvents();  // leaves the directory before it is removed
    platform::Analytics::RecordCustom();
}

}  // namespace
