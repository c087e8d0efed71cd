/*
 * Tests the replay text format, then that a recorded run, played back from its text, ends in the
 * same world state. The format tests write, parse, damage and save replay text. The run tests
 * build the game without a window, let a script feed the event router, and record its inputs
 * through a listener and the frame conditions through direct calls. Playback gets nothing but the
 * resulting text, builds a new world from it and returns a hash to compare with the recorded one.
 */
#include "frontend/Replay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/look/Audio.h"
#include "engine/world/World.h"
#include "frontend/EventRouter.h"
#include "frontend/HouseAdOverlay.h"
#include "frontend/ReplayDevice.h"
#include "frontend/ReplayPlayer.h"
#include "frontend/ReplayRecorder.h"
#include "frontend/StateHash.h"
#include "frontend/UiInput.h"
#include "frontend/UiTree.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/Version.h"
#include "scenes/GameStart.h"
#include "support/CaseName.h"
#include "support/Installed.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using frontend::Replay;
using frontend::RouterInput;
using Kind = Replay::Step::Kind;
using platform::NetworkReachability;

// A local time in the evening, so adding 24 hours changes the date and keeps the hour:
// 2027-01-03T21:00:00 becomes 2027-01-04T21:00:00.
constexpr platform::LocalTime kStart =
    std::chrono::local_days{std::chrono::year{2027} / 1 / 3} + std::chrono::hours{21};

// The kind is not set, so this relies on a newly made Step being an input step.
Replay::Step InputAt(uint64_t frame, RouterInput input) {
    Replay::Step s;
    s.frame = frame;
    s.input = std::move(input);
    return s;
}

// A replay with a line of every kind, and texts that need escaping.
Replay Sample() {
    Replay r;
    r.version = "0.1.0";
    // Above 2147483647, the largest signed 32-bit value, so a seed read as a signed int would not
    // survive the round trip.
    r.seed = 4000000000u;
    r.lang = "pt BR";
    r.offline = true;
    r.debug = true;
    r.language = "Portuguese";
    r.clock = kStart;
    r.network = NetworkReachability::ViaCarrierDataNetwork;
    // The format is split into lines and words and uses the percent sign for escapes, so a space,
    // a newline and a percent sign inside a text would each break it if written raw. The empty
    // text checks that a value with no characters is still read as a value.
    r.prefs = {{"Money", -12}, {"Name", std::string{"Ana %1 #2\nx"}}, {"Empty", std::string{}}};
    Replay::Step dt;
    dt.kind = Kind::FrameTime;
    // One sixtieth has no exact decimal form. The steps are later compared with ==, so the writer
    // has to give enough digits to get the very same double back.
    dt.seconds = 1.0 / 60.0;
    Replay::Step size;
    size.kind = Kind::ScreenSize;
    size.size = {540.0f, 960.5f};
    Replay::Step clock;
    clock.kind = Kind::Clock;
    // A day and one second, so both the date and the seconds differ from the starting clock.
    clock.clock = kStart + std::chrono::seconds{86401};
    clock.frame = 3;
    Replay::Step network;
    network.kind = Kind::Network;
    network.network = NetworkReachability::NotReachable;
    network.frame = 3;
    RouterInput pointer = RouterInput::Of(RouterInput::Kind::Pointer, 1);
    pointer.at = {270.27002f, -0.1f};
    RouterInput key = RouterInput::Of(RouterInput::Kind::KeyDown, 1073741904);
    key.mods = 3;
    RouterInput text = RouterInput::Of(RouterInput::Kind::Text);
    text.text = "é ü 1";
    RouterInput axis = RouterInput::Of(RouterInput::Kind::PadAxis, 1);
    axis.value = -0.75f;
    r.steps = {dt,
               size,
               InputAt(0, pointer),
               InputAt(1, key),
               InputAt(1, RouterInput::Of(RouterInput::Kind::KeyUp, 119)),
               InputAt(2, text),
               InputAt(2, axis),
               InputAt(2, RouterInput::Of(RouterInput::Kind::PadButton, 11)),
               clock,
               network,
               InputAt(3, RouterInput::Of(RouterInput::Kind::Release)),
               InputAt(4, RouterInput::Of(RouterInput::Kind::Diagnostics, 0))};
    // A count of frames, not the last index: the last step is at frame 4, and a step at frame 5
    // would be refused. The steps above must also be in frame order, though several may share a
    // frame.
    r.frames = 5;
    // The leading zero checks that the hash is written at its full sixteen digits, as the parser
    // refuses a shorter one.
    r.hash = 0x0123456789abcdefull;
    return r;
}

TEST(ReplayFile, EveryLineReadsBackAsWritten) {
    const Replay r = Sample();
    const auto back = Replay::Parse(r.Write());
    ASSERT_TRUE(back) << back.Error() << "\n" << r.Write();
    EXPECT_EQ(back->version, r.version);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->lang, r.lang);
    EXPECT_EQ(back->offline, r.offline);
    EXPECT_EQ(back->debug, r.debug);
    EXPECT_EQ(back->language, r.language);
    EXPECT_EQ(back->clock, r.clock);
    EXPECT_EQ(back->network, r.network);
    EXPECT_EQ(back->prefs, r.prefs);
    EXPECT_EQ(back->steps, r.steps);
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->hash, r.hash);
    // Writing the parsed replay again must give the same text, which also covers whatever the
    // field comparisons above leave out.
    EXPECT_EQ(back->Write(), r.Write());
}

struct BrokenCase {
    const char* name;
    std::function<std::string(std::string)> edit;
    const char* error;  // a part of the message, with the line it names
};

// Changes the first match only. If the text to replace is not in the sample, the result is a
// sentence that is no replay at all, so a case that has gone stale fails on the wrong message
// instead of quietly testing the good file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return "(no " + from + " in the sample)";
    return text.replace(at, from.size(), to);
}

// A minimal good file: header lines 1-9, begin on 10, steps from 11, end on 14.
const char* kGood =
    "islands-replay 1\nversion 0.1.0\nseed 7\noffline 0\ndebug 0\nlanguage English\n"
    "clock 2027-01-03T21:00:00\nnetwork lan\npref int Money 5\nbegin\n0 dt 0.016\n"
    "0 size 540 960\n3 down 270 480\nend 5 hash 00000000000000ff\n";

class BrokenReplay : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenReplay, IsRefusedNamingTheLine) {
    const auto parsed = Replay::Parse(GetParam().edit(kGood));
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.Error().find(GetParam().error), std::string::npos) << parsed.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenReplay,
    testing::Values(
        BrokenCase{"Empty", [](std::string) { return std::string{}; }, "the file is empty"},
        BrokenCase{"NotAReplay", [](std::string) { return std::string{"{\"json\": 1}\n"}; },
                   "line 1: not an islands replay"},
        BrokenCase{
            "AnotherFormat",
            [](std::string text) { return Replace(text, "islands-replay 1", "islands-replay 2"); },
            "line 1: the replay is in format 2; this islands reads format 1"},
        BrokenCase{"NoSeed", [](std::string text) { return Replace(text, "seed 7\n", ""); },
                   "line 9: the header has no seed"},
        BrokenCase{"SeedTooLarge",
                   [](std::string text) { return Replace(text, "seed 7", "seed 4294967296"); },
                   "line 3: the seed"},
        BrokenCase{"UnknownHeader",
                   [](std::string text) { return Replace(text, "debug 0", "colour blue"); },
                   "line 5: an unknown header line"},
        BrokenCase{"BadClock",
                   [](std::string text) { return Replace(text, "T21:00:00", "T25:00:00"); },
                   "line 7: the clock"},
        BrokenCase{
            "BrokenEscape",
            [](std::string text) { return Replace(text, "pref int Money 5", "pref text A%4 x"); },
            "line 9: a broken escape"},
        BrokenCase{"CutInTheHeader",
                   [](std::string text) { return text.substr(0, text.find("begin")); },
                   "no \"begin\" line"},
        BrokenCase{"CutBeforeTheEnd",
                   [](std::string text) { return text.substr(0, text.find("end")); },
                   "ends before its \"end\" line: truncated"},
        BrokenCase{"CutInALine",
                   [](std::string text) { return text.substr(0, text.find("3 down") + 4); },
                   "line 13: the file ends in the middle of this line: truncated"},
        BrokenCase{"CutInTheEndLine",
                   [](std::string text) { return text.substr(0, text.size() - 3); },
                   "line 14: the file ends in the middle"},
        BrokenCase{"UnknownStep",
                   [](std::string text) { return Replace(text, "3 down", "3 jump"); },
                   "line 13: an unknown step: jump"},
        BrokenCase{"FramesOutOfOrder",
                   [](std::string text) { return Replace(text, "0 size", "2 size 1 1\n1 size"); },
                   "line 13: frame 1 comes after frame 2"},
        BrokenCase{"StepPastTheEnd",
                   [](std::string text) { return Replace(text, "end 5", "end 3"); },
                   "line 14: a step at frame 3 lies past the last frame"},
        BrokenCase{"NanFrameTime",
                   [](std::string text) { return Replace(text, "dt 0.016", "dt nan"); },
                   "line 11: a frame time"},
        BrokenCase{"NegativeFrameTime",
                   [](std::string text) { return Replace(text, "dt 0.016", "dt -1"); },
                   "line 11: a frame time"},
        BrokenCase{"ZeroScreen",
                   [](std::string text) { return Replace(text, "size 540 960", "size 0 960"); },
                   "line 12: a screen size"},
        BrokenCase{"FarPointer",
                   [](std::string text) { return Replace(text, "down 270 480", "down 1e30 480"); },
                   "line 13: a pointer position"},
        BrokenCase{"MissingArgument",
                   [](std::string text) { return Replace(text, "down 270 480", "down 270"); },
                   "line 13: an unknown step: down with 1 argument"},
        BrokenCase{"ShortHash",
                   [](std::string text) { return Replace(text, "00000000000000ff", "ff"); },
                   "line 14: the hash ff"},
        BrokenCase{"MoreAfterTheEnd", [](std::string text) { return text + "4 up 1 1\n"; },
                   "line 15: more after the end line"}),
    testing_support::CaseName{});

TEST(ReplayFile, CutsAndFlippedBytesFailCleanly) {
    const std::string text = Sample().Write();
    // Every cut short of the whole file is refused, naming a line.
    for (size_t n = 0; n < text.size(); ++n) {
        // Lengths run from zero to one byte short of the whole. Even the loss of the last byte
        // alone must be noticed, so a file that was still being written is not taken for a
        // finished one.
        const auto parsed = Replay::Parse(text.substr(0, n));
        ASSERT_FALSE(parsed) << "read a file cut after " << n << " bytes";
        EXPECT_FALSE(parsed.Error().empty());
    }
    // A changed byte is refused or reads as a file that writes itself back alike.
    std::mt19937 random{11};
    // The generator has a fixed seed and its sequence is set by the C++ standard, so each run
    // tries the same 2000 changes and a failure can be repeated.
    for (int i = 0; i < 2000; ++i) {
        std::string changed = text;
        // The right side of an assignment is evaluated first, so the new byte is drawn before its
        // position. Splitting this line in the other order would give a different set of changes.
        changed[random() % changed.size()] = static_cast<char>(random() % 256);
        const auto parsed = Replay::Parse(changed);
        // Some changes leave a readable file, for instance one digit turned into another. Such a
        // file is compared with its own rewritten form, not with the changed text, because the
        // writer may spell the same value differently.
        if (!parsed) continue;
        const auto again = Replay::Parse(parsed->Write());
        ASSERT_TRUE(again) << again.Error();
        EXPECT_EQ(again->Write(), parsed->Write());
    }
}

TEST(ReplayFile, SavedReplaysNeverOverwriteEachOther) {
    testing_support::TempDir dir;
    // Nothing in this test creates the folder, so saving has to do it.
    const std::string folder = (dir.Path() / "replays").string();
    const auto first = frontend::SaveReplayText(folder, "replay-a", "one");
    const auto second = frontend::SaveReplayText(folder, "replay-a", "two");
    ASSERT_TRUE(first) << first.Error();
    ASSERT_TRUE(second) << second.Error();
    EXPECT_EQ(std::filesystem::path{first.Value()}.filename(), "replay-a.txt");
    EXPECT_EQ(std::filesystem::path{second.Value()}.filename(), "replay-a-2.txt");
    // The content is read back as well as the name, since a second save that wrote into the first
    // file could still report a new name.
    std::ifstream in{first.Value()};
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "one");
}

// The window's session without a window: the same router, UI input and tree, fed the way the
// session feeds them, with a recorder listening. Scripted input goes in before each frame.
struct Recorded {
    // The complete replay file, end line included, beside the hash of the world when recording
    // stopped.
    std::string text;
    uint64_t hash = 0;
};

using Script = std::function<void(uint64_t frame, frontend::EventRouter&, const frontend::UiTree&,
                                  platform::SettableClock&, frontend::ReplayDevice&)>;

class ReplayRun : public testing::Test {
  protected:
    // Clears the installed ad service, so that one set during a run does not stay behind for the
    // next test.
    ~ReplayRun() override { platform::AdService::Install(nullptr); }

    static Recorded Record(uint32_t seed, uint64_t frames, const Script& script) {
        testing_support::TestWorld t{seed};
        testing_support::Installed<frontend::ReplayDevice> device;
        device->language = "English";
        device->reachability = NetworkReachability::ViaLocalAreaNetwork;
        testing_support::Installed<platform::SettableClock> clock{kStart};
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        prefs->WriteInt("Money", 40);
        scenes::SetUpGame(t.world, seed, std::move(prefs));
        Replay start;
        start.version = platform::Version();
        start.seed = seed;
        start.language = device->language;
        start.clock = clock->Now();
        start.network = device->reachability;
        // Taken after the game is set up but before scene 0 loads. Preferences the run changes
        // later are not part of the start, so playback has to arrive at them by itself.
        start.prefs = t.world.Prefs().Snapshot();
        frontend::ReplayRecorder recorder{start};
        frontend::UiInput ui{t.world};
        frontend::HouseAdOverlay ad;
        frontend::EventRouter router{t.world, ui, ad, nullptr};
        // The listener holds the recorder by reference. The recorder is declared before the router
        // and is therefore destroyed after it; keep that order.
        router.SetListener([&](const RouterInput& in) { recorder.Input(in); });
        frontend::UiTree tree;
        t.world.LoadSceneNow(0);
        const engine::Vec2 size{540.0f, 960.0f};
        for (uint64_t f = 0; f < frames; ++f) {
            // The script runs before the frame is stepped, so it sees the tree as the previous
            // frame left it, and an empty one on frame 0. A clock or network change it makes is
            // recorded and takes effect in this same frame.
            script(f, router, tree, *clock, *device);
            // Frame times as a real display gives them, a little uneven.
            const double seconds = 1.0 / 60.0 + static_cast<double>(f % 7) * 0.0004;
            // The added part cycles through seven values, so a frame lasts from 16.67 to about
            // 19.07 ms. The four values recorded here are those the step below runs with, and
            // EndFrame comes after the step so that they and the script's inputs belong to one
            // frame number.
            recorder.FrameTime(seconds);
            recorder.ScreenSize(size);
            recorder.Clock(clock->Now());
            recorder.Network(device->reachability);
            frontend::StepHeadlessFrame(t.world, router, ui, tree, ad, seconds, size);
            recorder.EndFrame();
        }
        const uint64_t hash = frontend::StateHash::Of(t.world);
        return {recorder.Text(hash), hash};
    }

    static uint64_t Play(const std::string& text) {
        const auto parsed = Replay::Parse(text);
        EXPECT_TRUE(parsed) << parsed.Error();
        // ASSERT macros cannot be used in a function that returns a value, so a parse failure is
        // noted with EXPECT and 0 is returned. The noted failure also keeps the tests that expect
        // a different hash from passing on a file that did not parse.
        if (!parsed) return 0;
        const Replay& r = parsed.Value();
        testing_support::TestWorld t{r.seed};
        testing_support::Installed<frontend::ReplayDevice> device;
        // Unlike in Record, no start time, language or network state is set here: the device and
        // clock are handed to the player together with the replay.
        testing_support::Installed<platform::SettableClock> clock;
        auto prefs = std::make_unique<engine::MemoryPrefs>(r.prefs);
        scenes::SetUpGame(t.world, r.seed, std::move(prefs));
        return frontend::PlayReplayHeadless(t.world, r, *device, *clock, 0);
    }

    // The terms accepted and play pressed by their buttons, the stick dragged for four
    // seconds; on the way a day passes on the clock, the network goes and the window loses
    // focus once (everything let go).
    static void Steer(uint64_t f, frontend::EventRouter& router, const frontend::UiTree& tree,
                      platform::SettableClock& clock, frontend::ReplayDevice& device) {
        // Phase 0 is a press, 1 a move and 2 a release. The position is looked up by the element's
        // name, so the script does not depend on the exact layout.
        const auto press = [&](const char* name, int phase) {
            const frontend::UiTree::Item* item = tree.Find(name);
            // A failed ASSERT leaves only this lambda, and the run carries on without the press.
            // That is why the tests check HasFailure once recording is done.
            ASSERT_NE(item, nullptr) << name << " at frame " << f;
            router.Pointer(tree, item->rect.Center(), phase);
        };
        if (f == 20) press("Accept", 0);
        if (f == 22) press("Accept", 2);
        if (f == 40) press("Play", 0);
        if (f == 42) press("Play", 2);
        const engine::Vec2 from{270.0f, 672.0f}, to{335.0f, 576.0f};
        if (f >= 60 && f <= 300) {
            // Runs from 0 at frame 60 to 1 at frame 300. At frame 180 it is 0.5 and the finger is
            // at (302.5, 624).
            const float t = static_cast<float>(f - 60) / 240.0f;
            router.Pointer(tree, from + (to - from) * t, f == 60 ? 0 : f == 300 ? 2 : 1);
        }
        if (f == 150) clock.Advance(std::chrono::hours{24});
        if (f == 200) device.reachability = NetworkReachability::NotReachable;
        // This falls in the middle of the drag, which goes on sending moves up to frame 299 and a
        // release at 300. The router thus also meets pointer events that follow a release of
        // everything.
        if (f == 250) router.ReleaseAll(tree);
    }
};

TEST_F(ReplayRun, ARecordedRunReplaysToItsHash) {
    // The 330 frames leave 29 after the finger lifts at frame 300, so the hash also covers the
    // game running on without input.
    const Recorded run = Record(77, 330, Steer);
    ASSERT_FALSE(HasFailure()) << run.text;
    // What the run fed the game is all in the file.
    for (const char* line : {"\n20 down ", "\n150 clock 2027-01-04T21:00:00", "\n200 network none",
                             "\n250 release", "\n0 dt ", "\nend 330 hash "})
        EXPECT_NE(run.text.find(line), std::string::npos) << line << " not in\n" << run.text;
    // Record's world, device and clock are gone by now, so the hashes can agree only through what
    // the text carries.
    EXPECT_EQ(Play(run.text), run.hash);
}

TEST_F(ReplayRun, AChangedInputOrSeedEndsElsewhere) {
    const Recorded run = Record(77, 330, Steer);
    ASSERT_FALSE(HasFailure());
    // One byte of where the finger went down to steer (270 to 370 pixels): the stick's centre
    // moves, and the group steers another way from there on.
    const std::string down = "\n60 down 270 ";
    const size_t at = run.text.find(down);
    ASSERT_NE(at, std::string::npos) << run.text;
    std::string changed = run.text;
    // The search text is 13 characters long, so this is index 9 from its start, the 2 of 270. The
    // length stays the same and the file remains readable.
    changed[at + down.size() - 4] = '3';
    EXPECT_NE(Play(changed), run.hash);

    std::string reseeded = run.text;
    const size_t seed = reseeded.find("seed 77");
    ASSERT_NE(seed, std::string::npos);
    // The first match is the header line. Playback builds both the world and the game from this
    // number, while all recorded inputs stay as they were, so the seed alone accounts for a
    // different ending.
    reseeded.replace(seed, 7, "seed 78");
    EXPECT_NE(Play(reseeded), run.hash);
}

}  // namespace
