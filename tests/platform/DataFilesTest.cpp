/*
 * Brings the data folder's files into failing conditions and reads back what was kept. Tests that
 * lower a process limit or die by a signal do so inside InChild, whose result carries a count or a
 * code to the parent, and the parent then inspects the files left behind. The others build the
 * failure from the file system: a missing directory, a half-written line, links, or a second
 * opening of the same folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/base/AppendFile.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "platform/DataFolder.h"
#include "platform/EventParams.h"
#include "platform/LocalCustomEvents.h"
#include "platform/LocalEventAnalytics.h"
#include "support/Child.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

// The log and the analytics files in the data folder, as a full disk, a kill and a planted
// symbolic link meet them.

namespace {

namespace fs = std::filesystem;
using testing_support::InChild;
using testing_support::TempDir;

// Every line of the file is a whole JSON object, the last one included.
void ExpectWholeJsonLines(const fs::path& file) {
    // The last byte is checked separately because ReadWholeLines skips a torn last line, so the
    // loop below would not notice one. An empty file passes.
    const std::string text = TempDir::Read(file);
    ASSERT_TRUE(text.empty() || text.back() == '\n') << "a torn last line in " << file;
    for (const std::string& line : engine::ReadWholeLines(file))
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails as on a full disk
    // The hard limit is lowered along with the soft one, and an ordinary process cannot raise it
    // again. Call this only in a child process, or later tests would run under the limit too.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(JsonLinesFile, AFullDiskLeavesWholeLinesAndIsLoggedOnce) {
    TempDir dir;
    const int failures = InChild([&] {
        // The world is made inside the child so that its log captures the messages written there.
        testing_support::TestWorld t;
        LimitFileSize(1000);
        platform::LocalCustomEvents custom{dir.Path()};
        // A line takes 51 bytes for one-digit numbers and 52 for two-digit ones. Nineteen lines
        // fill 978 bytes, and the twentieth would end at 1030, so the limit falls in the middle of
        // a line. The events after it fail as well, yet a single message is expected.
        for (int i = 0; i < 100; ++i)
            custom.CustomEvent("tick", platform::EventParams{}.Add("n", i).Add("pad", "abcdefgh"));
        return static_cast<int>(t.log.Count("error: custom events: cannot write"));
    });
    EXPECT_EQ(failures, 1);
    ExpectWholeJsonLines(dir / "custom_events.jsonl");
    // Without this, a file that never received anything would pass the check above.
    EXPECT_GT(engine::ReadWholeLines(dir / "custom_events.jsonl").size(), 5u);
}

TEST(JsonLinesFile, ATornLastLineIsCutBeforeTheNextAppendAndSkippedByReaders) {
    TempDir dir;
    dir.Write("events.jsonl", "{\"event\":\"a\"}\n{\"event\":\"b\"}\n{\"ev");
    EXPECT_EQ(engine::ReadWholeLines(dir / "events.jsonl").size(), 2u);
    testing_support::TestWorld t;
    platform::LocalEventAnalytics events{dir.Path()};
    events.ReportEvent("c", platform::EventParams{});
    events.SendBuffer();
    // The four bytes of the torn third line are gone. Had they stayed, the new event would have
    // joined them in one unreadable line.
    EXPECT_EQ(TempDir::Read(dir / "events.jsonl"),
              "{\"event\":\"a\"}\n{\"event\":\"b\"}\n{\"event\":\"c\",\"params\":{}}\n");
}

TEST(LocalEventAnalytics, KeepsOnlyTheNewestEventsWhileTheFileCannotBeWritten) {
    TempDir dir;
    testing_support::TestWorld t;
    platform::LocalEventAnalytics events{dir / "gone"};
    const size_t most = platform::LocalEventAnalytics::kMostBuffered;
    // Five events more than the buffer holds are reported, so numbers 0 to 4 are pushed out and 5
    // becomes the oldest one kept.
    for (size_t i = 0; i < most + 5; ++i) {
        events.ReportEvent("tick", platform::EventParams{}.Add("n", static_cast<int>(i)));
        // These sends fail while the folder is missing. They recur to show that repeated failures
        // are still logged once.
        if (i % 1000 == 0) events.SendBuffer();
    }
    EXPECT_EQ(events.Buffered(), most);
    EXPECT_EQ(t.log.Count("error: analytics: cannot open"), 1u);
    EXPECT_EQ(t.log.Count("the oldest are dropped"), 1u);

    fs::create_directory(dir / "gone");
    events.SendBuffer();
    const std::vector<std::string> lines = engine::ReadWholeLines(dir / "gone/events.jsonl");
    ASSERT_EQ(lines.size(), most);
    // The closing brace belongs to the search: "n":5 alone would also match 50 or 512.
    EXPECT_NE(lines.front().find("\"n\":5}"), std::string::npos) << lines.front();
}

TEST(DataFiles, ASymbolicLinkInPlaceOfAFileIsNotFollowed) {
    TempDir dir;
    const fs::path target = dir.Write("elsewhere.txt", "keep\n");
    fs::create_directory(dir / "data");
    // All three links lead to one target, so a write through whichever of them would show in its
    // text.
    for (const char* name : {"islands.log", "events.jsonl", "custom_events.jsonl"})
        fs::create_symlink(target, dir / "data" / name);
    testing_support::TestWorld t;

    // AddFile hands its error back to the caller, whereas the two analytics sinks report theirs in
    // the log; hence the two ways of checking.
    const engine::Result<void> log = engine::Log::AddFile((dir / "data/islands.log").string());
    EXPECT_FALSE(log);
    EXPECT_EQ(log.Error(),
              (dir / "data/islands.log").string() + " is a symbolic link, which is not followed");
    platform::LocalEventAnalytics events{dir / "data"};
    events.ReportEvent("level_start", platform::EventParams{});
    events.SendBuffer();
    platform::LocalCustomEvents custom{dir / "data"};
    custom.CustomEvent("Win", platform::EventParams{});
    EXPECT_TRUE(t.log.Contains((dir / "data/events.jsonl").string() + " is a symbolic link"));
    EXPECT_TRUE(
        t.log.Contains((dir / "data/custom_events.jsonl").string() + " is a symbolic link"));
    EXPECT_EQ(TempDir::Read(target), "keep\n");
}

TEST(DataFiles, TheLogKeepsEveryLineThroughAKill) {
    TempDir dir;
    const fs::path file = dir / "islands.log";
    const int code = InChild([&] {
        if (!engine::Log::AddFile(file.string())) return 1;
        engine::Log::Write("an ordinary line");
        engine::Log::Error("an error line");
        // SIGKILL cannot be caught, so no destructor or exit handler runs after it. Both lines
        // must have left the process's own buffers by now.
        raise(SIGKILL);
        return 2;
    });
    // A result of 1 would mean the log could not be opened, and 2 that the signal did not end the
    // child.
    EXPECT_EQ(code, -SIGKILL);
    const std::vector<std::string> lines = engine::ReadWholeLines(file);
    ASSERT_EQ(lines.size(), 2u) << TempDir::Read(file);
    EXPECT_NE(lines[0].find("an ordinary line"), std::string::npos);
    EXPECT_NE(lines[1].find("an error line"), std::string::npos);
}

TEST(DataFolder, IsMadeForTheUserAloneAndLockedForOneGame) {
    TempDir dir;
    const fs::path data = dir / "a/b";
    platform::DataFolder first = platform::DataFolder::Open(data);
    ASSERT_TRUE(first.Writable()) << first.Notice();
    // The mask leaves only the permission bits, so a set-group bit taken from the parent folder
    // does not disturb the comparison. Both new levels, a and a/b, are checked.
    for (const fs::path& made : {dir / "a", data})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;

    // The first folder object must still be alive here, since it is what holds the lock.
    platform::DataFolder second = platform::DataFolder::Open(data);
    EXPECT_FALSE(second.Writable());
    EXPECT_NE(second.Notice().find("progress will not be kept"), std::string::npos);
    testing_support::TestWorld t;
    auto prefs = second.Use();
    // The second game still gets preferences it can write to, but no store appears on disk. The
    // first never called Use, so the file could not have come from there either.
    prefs->WriteInt("Money", 3);
    EXPECT_FALSE(fs::exists(data / "prefs.db"));
}

}  // namespace
