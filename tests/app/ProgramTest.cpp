#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/AppendFile.h"
#include "platform/DataFolder.h"
#include "support/CaseName.h"
#include "support/Shell.h"
#include "support/TempDir.h"

// The `islands` program itself, on the offscreen video driver (asked for, as tests do), with
// what a player or a broken machine can hand it.

namespace {

using testing_support::ProgramRun;
using testing_support::RunShell;

namespace fs = std::filesystem;
using testing_support::TempDir;

// `env` is what env(1) takes before the program, `wrapper` a command that runs it; a run that
// does not end by itself within the timeout is killed and fails instead of hanging the suite.
ProgramRun Islands(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen",
                   const std::string& wrapper = "") {
    const std::string command =
        "env " + env +
        " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout -s KILL "
        "60 " +
        wrapper + " " + ISLANDS_BINARY + " " + args + " 2>&1";
    return RunShell(command);
}

std::string DataDir(const TempDir& dir) {
    return "--data-dir '" + (dir / "data").string() + "'";
}

bool Has(const ProgramRun& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

TEST(Program, EachBrokenPreferencesFileIsKeptWithItsJournal) {
    TempDir dir;
    const fs::path data = dir / "data";
    dir.Write("data/prefs.db", "first garbage");
    dir.Write("data/prefs.db-wal", "first journal");
    ProgramRun run = Islands(DataDir(dir) + " --frames 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "moved it to " + (data / "prefs.db.broken-1").string())) << run.output;

    dir.Write("data/prefs.db", "second garbage");
    run = Islands(DataDir(dir) + " --frames 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(TempDir::Read(data / "prefs.db.broken-1"), "first garbage");
    EXPECT_EQ(TempDir::Read(data / "prefs.db.broken-1-wal"), "first journal");
    EXPECT_EQ(TempDir::Read(data / "prefs.db.broken-2"), "second garbage");
}

TEST(Program, EventsStillBufferedAreWrittenWhenTheGameQuits) {
    TempDir dir;
    // The bonus ad starts showing (an event that waits in the buffer for the next level's
    // send) and the player quits while it shows.
    const ProgramRun run =
        Islands(DataDir(dir) + " --frames 120 --input '20 click Accept; 80 click PlayWithBonus'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = engine::ReadWholeLines(dir / "data/events.jsonl");
    ASSERT_FALSE(lines.empty()) << run.output;
    EXPECT_NE(lines.back().find("video_ads_started"), std::string::npos) << lines.back();
}

// Files the game can hardly help: the player's own data folder is not written at all, and the
// game plays on, saying so.
TEST(Program, AnUnwritableDataFolderPlaysWithoutKeepingProgress) {
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    // A folder of 0555; root, whom permissions do not stop, runs the game without the
    // capabilities that let it pass them.
    const std::string wrapper =
        geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search" : "";
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const ProgramRun run =
        Islands(DataDir(dir) + " --frames 5", "SDL_VIDEODRIVER=offscreen", wrapper);
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "progress will not be kept")) << run.output;
    EXPECT_TRUE(fs::is_empty(data));
}

TEST(Program, ASecondGameOnTheSameFolderWritesNothing) {
    TempDir dir;
    // This test holds the folder as a running game would.
    platform::DataFolder first = platform::DataFolder::Open(dir / "data");
    ASSERT_TRUE(first.Writable()) << first.Notice();
    const ProgramRun run = Islands(DataDir(dir) + " --frames 5 --input '2 click Accept'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "Another game of Islands is running")) << run.output;
    EXPECT_FALSE(fs::exists(dir / "data/prefs.db"));
    EXPECT_FALSE(fs::exists(dir / "data/islands.log"));
}

TEST(Program, WithoutADisplayItSaysSoAndStops) {
    TempDir dir;
    const ProgramRun run = Islands(DataDir(dir) + " --frames 100000",
                                   "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "no display")) << run.output;
}

// Command lines that cannot do what they ask: each is named and the run does not pass for one
// that did what was asked.
struct BadLine {
    const char* name;
    std::string args;  // @DIR: the test's folder
    std::string says;
};

void PrintTo(const BadLine& line, std::ostream* out) {
    *out << line.args;
}

class BadCommandLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsNamedAndFails) {
    TempDir dir;
    dir.Write("empty-assets/levels/levels.json", R"({"Levels": ["level1.json"]})");
    std::string args = GetParam().args;
    for (size_t at; (at = args.find("@DIR")) != std::string::npos;)
        args.replace(at, 4, dir.Path().string());
    // Play runs keep their files in the test's folder.
    if (args.find("sim") == std::string::npos) args = DataDir(dir) + " " + args;
    const ProgramRun run = Islands(args);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_GT(run.exitCode, -1) << "it ran on until it was killed:\n" << run.output;
    EXPECT_TRUE(Has(run, GetParam().says)) << run.output;
}

const BadLine kBadLines[] = {
    {"NegativeFrames", "--frames -1", "--frames"},
    {"NanStageLimit", "sim --levels 1 --stage-limit nan", "--stage-limit"},
    {"HugeInputEnd", "--frames 5 --input '0 drag 0.1 0.1 0.9 0.9 99999999999'", "at most"},
    {"NegativeInputFrame", "--frames 5 --input '-3 click Play'", "input step '-3 click Play'"},
    {"SeedBeforeSim", "--seed 4 sim --levels 1", "islands sim --seed"},
    {"UnknownLanguage", "--lang Klingon --frames 2", "Klingon"},
    {"SimOnBrokenLevels", "sim --levels 1 --assets '@DIR/empty-assets'", "level1.json"},
    {"SimOnNoLevels", "sim --levels 1 --assets '@DIR'", "levels.json"},
    {"UnwritableScreenshot", "--frames 3 --screenshot '@DIR/no/such/folder/shot.png'",
     "could not write"},
    {"ClickOnNoSuchButton", "--frames 8 --input '2 click NoSuchButton'", "NoSuchButton"},
};

INSTANTIATE_TEST_SUITE_P(Program, BadCommandLine, testing::ValuesIn(kBadLines),
                         testing_support::CaseName{});

TEST(Program, PlayHelpListsThePlayOptions) {
    const ProgramRun run = Islands("play --help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* option : {"--lang", "--data-dir", "--seed", "--frames", "--input"})
        EXPECT_TRUE(Has(run, option)) << option << " in:\n" << run.output;
}

}  // namespace
