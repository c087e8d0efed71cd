#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include <stb_image.h>

#include "engine/base/Color.h"
#include "engine/base/SqlitePrefs.h"
#include "engine/base/TextFile.h"
#include "scenes/Templates.h"
#include "support/Shell.h"
#include "support/TempDir.h"

// The real program in a real window under Xvfb: the start screen's play button is clicked by
// synthetic input, the stick is dragged for a few seconds, and the last frame is checked by
// what its regions show, not pixel by pixel.

namespace {

using testing_support::ProgramRun;
using testing_support::RunShell;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    engine::Color At(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    // The share of pixels in the region (fractions of the image) that pass `test`.
    double Share(float x0, float y0, float x1, float y1,
                 const std::function<bool(engine::Color)>& test) const {
        size_t hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++all)
                hits += test(At(x, y)) ? 1 : 0;
        return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
    }
};

Image Load(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return image;
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}

bool IsWater(engine::Color c) {
    return c.b > c.r + 0.15f && c.b >= c.g;
}

bool IsGreen(engine::Color c) {
    return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.15f;
}

// The same hue as `skin` under any of the scene's light (darker in shade, brighter in sun).
bool IsShadeOf(engine::Color c, engine::Color skin) {
    const float sum = c.r + c.g + c.b, skinSum = skin.r + skin.g + skin.b;
    if (sum < 0.25f || skinSum <= 0.0f) return false;
    const float dr = c.r / sum - skin.r / skinSum, dg = c.g / sum - skin.g / skinSum;
    return dr * dr + dg * dg < 0.04f * 0.04f;
}

// A window run: what the terminal showed (warnings and errors only), its exit code, and the
// log file's every line.
struct WindowRun : ProgramRun {
    std::string log;
};

WindowRun RunOnce(const std::filesystem::path& dir, const std::string& args, int server,
                  const std::string& sound, const std::string& binary) {
    const std::string command =
        "cd '" + dir.string() + "' && " + sound + " " +
        // The GL driver leaks from a library it unloads again, which no suppression can name;
        // the window code's own leaks are checked by the unit tests.
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -n " + std::to_string(server) +
        " -s '-screen 0 1280x1024x24' '" + binary + "' --data-dir '" + (dir / "data").string() +
        "' " + args + " 2>&1";
    WindowRun run{RunShell(command), {}};
    std::ifstream log{dir / "data" / "islands.log"};
    run.log.assign(std::istreambuf_iterator<char>{log}, std::istreambuf_iterator<char>{});
    return run;
}

// Sound goes nowhere unless the test asks for the machine's own device.
WindowRun Play(const std::filesystem::path& dir, const std::string& args,
               const std::string& sound = "SDL_AUDIODRIVER=dummy",
               const std::string& binary = ISLANDS_BINARY) {
    // Other test runs on the machine start their own X servers: the search begins elsewhere
    // for each, and a server number taken between xvfb-run's check and its start is tried
    // again on another (the game itself never ran then).
    WindowRun run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        run = RunOnce(dir, args, 100 + (getpid() + attempt * 97) % 800, sound, binary);
        if (run.output.find("Xvfb failed to start") == std::string::npos) break;
    }
    return run;
}

// A copy of the program beside its assets, whose first stage is small and whose boss comes
// after two seconds, strong enough to fight: an idle player's group is attacked at once and
// the stage is lost within 500 frames. The program reads the assets folder beside itself.
std::filesystem::path QuickBossGame(const testing_support::TempDir& dir) {
    namespace fs = std::filesystem;
    const fs::path game = dir.Path() / "game";
    fs::create_directories(game);
    fs::copy_file(ISLANDS_BINARY, game / "islands");
    fs::copy(engine::TextFile::Root(), game / "assets", fs::copy_options::recursive);
    const fs::path level = game / "assets" / "levels" / "level1.json";
    // The first stage is the file's first; each field's first mention is its own.
    std::string levels = testing_support::TempDir::Read(level);
    for (const auto& [key, value] : {std::pair{"GameArea", "14"},
                                     {"BossSize", "6"},
                                     {"BossInfluence", "14"},
                                     {"TimeBeforeBoss", "2"},
                                     {"DrowersCount", "10"}})
        levels = std::regex_replace(levels, std::regex{std::string{"\"("} + key + ")\": *[0-9]+"},
                                    std::string{"\"$1\": "} + value,
                                    std::regex_constants::format_first_only);
    std::ofstream{level} << levels;
    return game;
}

}  // namespace

TEST(WindowPlayTest, PlayButtonClickedAndStickDraggedShowsTheGame) {
    testing_support::TempDir dir;
    const std::string start = (dir.Path() / "start.png").string();
    const std::string shot = (dir.Path() / "stage.png").string();
    // 60 frames a second of game time. A first start asks for the terms, then the start
    // screen waits for its play button; the stick is dragged up and right for four seconds.
    // On the way the GL context is lost once, as on a phone, and the focus for a second.
    const WindowRun run = Play(dir.Path(), "--frames 330 --report --screenshot '" + shot +
                                               "' --input '20 click Accept;"
                                               " 35 shot " +
                                               start +
                                               "; 40 click Play; 60 drag 0.5 0.7 0.62 0.6 300;"
                                               " 150 lose-context; 200 unfocus 260'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.log.find("StartGame"), std::string::npos) << run.log;
    // No game time passes while the window is out of focus: 60 of the 330 frames.
    EXPECT_NE(run.output.find("frames 270,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("game time 4.50 s"), std::string::npos) << run.output;
    EXPECT_NE(run.log.find("paused"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("resumed"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("GL context lost, rebuilding"), std::string::npos) << run.log;
    EXPECT_NE(run.output.find("GL errors 0"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GL error "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("input: no UI object"), std::string::npos) << run.output;
    // The game's chatter stays in the file; the terminal keeps the report and what went wrong.
    for (const char* chatter : {"StartGame", "PP0", "1.000000", "Load:", "English", "ALSA"})
        EXPECT_EQ(run.output.find(chatter), std::string::npos) << chatter << " in\n" << run.output;

    // The start screen: its green play button near the bottom.
    const Image startScreen = Load(start);
    ASSERT_EQ(startScreen.width, 540);
    EXPECT_GT(startScreen.Share(0.3f, 0.78f, 0.7f, 0.86f, IsGreen), 0.3);

    const Image image = Load(shot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // Water round the edges of the view.
    EXPECT_GT(image.Share(0.0f, 0.3f, 0.12f, 0.95f, IsWater), 0.5);
    EXPECT_GT(image.Share(0.88f, 0.3f, 1.0f, 0.95f, IsWater), 0.5);
    // The player's group, which the camera follows, in the chosen (first) skin's colour.
    const engine::Color skin = scenes::GamePalette().tiles[0]->GetColor();
    const double tiles =
        image.Share(0.25f, 0.3f, 0.75f, 0.6f, [&](engine::Color c) { return IsShadeOf(c, skin); });
    EXPECT_GT(tiles, 0.1) << "share of the skin's colour in the middle: " << tiles;
    // The in-game interface: the boss countdown's red bar at the top, the coin top left.
    const auto red = [](engine::Color c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.3f; };
    EXPECT_GT(image.Share(0.3f, 0.126f, 0.7f, 0.134f, red), 0.8);
    const auto gold = [](engine::Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.3f; };
    EXPECT_GT(image.Share(0.03f, 0.02f, 0.11f, 0.06f, gold), 0.2);
}

// A rewarded flow by the player's hand: the start-with-reinforcement button shows the house ad,
// its countdown runs out, and its close button brings the reward and starts the level.
TEST(WindowPlayTest, HouseAdWatchedToItsEndAndClosedPaysTheBonus) {
    testing_support::TempDir dir;
    const std::string shot = (dir.Path() / "ad.png").string();
    // Ads count the game's real time, which a scripted run gives one frame at a time: the ad
    // loads half a second after the start and lasts five. The close button sits in the ad's top
    // right corner (55, 55 pixels in from it).
    const WindowRun run = Play(dir.Path(),
                               "--frames 570 --input '20 click Accept; 80 click PlayWithBonus;"
                               " 150 shot " +
                                   shot + "; 460 click 0.898 0.057'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.log.find("Ad status: rewarded"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("StartGame"), std::string::npos) << run.log;

    // While it showed, the ad covered the whole window, dark but for its picture and its green
    // click-through.
    const Image image = Load(shot);
    ASSERT_EQ(image.width, 540);
    EXPECT_GT(
        image.Share(0.0f, 0.0f, 1.0f, 1.0f, [](engine::Color c) { return c.r + c.g + c.b < 0.9f; }),
        0.7);
    EXPECT_GT(image.Share(0.3f, 0.79f, 0.7f, 0.84f, IsGreen), 0.8);
}

// With the machine's own sound (none on a test machine: its library complains at length), the
// terminal shows nothing of the game's chatter nor of the sound library's: the file has it all.
TEST(WindowPlayTest, TheTerminalKeepsToWarningsAndErrors) {
    testing_support::TempDir dir;
    const WindowRun run = Play(dir.Path(), "--frames 30 --input '20 click Accept'", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[info]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ALSA"), std::string::npos) << run.output;
    EXPECT_NE(run.log.find("[info]"), std::string::npos) << run.log;
    // Asked for, the diagnostics put every line on the terminal too.
    const WindowRun debug = Play(dir.Path(), "--frames 5 --debug");
    ASSERT_EQ(debug.exitCode, 0) << debug.output;
    EXPECT_NE(debug.output.find("[info]"), std::string::npos) << debug.output;
}

// A name typed in Chinese before: the start screen needs letters the atlas lacks, which are
// added in the first frame that shows it, and drawn with no GL error.
TEST(WindowPlayTest, AStoredNameInChineseIsDrawnFromTheFallbackTypeface) {
    const std::string font =
        std::string{ISLANDS_FALLBACK_FONTS_DIR} + "/truetype/wqy/wqy-microhei.ttc";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << font << " is not installed (scripts/setup.sh installs it)";
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    {
        engine::SqlitePrefs::Opening prefs =
            engine::SqlitePrefs::Open(dir.Path() / "data" / "prefs.db");
        ASSERT_TRUE(prefs.prefs) << prefs.error;
        prefs.prefs->WriteString("Name", "王小明");
    }
    const std::string shot = (dir.Path() / "start.png").string();
    const WindowRun run = Play(
        dir.Path(), "--frames 30 --report --screenshot '" + shot + "' --input '20 click Accept'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.log.find("fonts: 3 letters looked for, 3 added in all"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("no typeface"), std::string::npos) << run.log;
    EXPECT_NE(run.output.find("GL errors 0"), std::string::npos) << run.output;
    EXPECT_EQ(Load(shot).width, 540);
}

// A battle in a window shows its shots. The program reads the assets folder beside itself, so
// a copy of it sits in a folder with a first stage whose boss comes at once and is strong
// enough to fight; the idle player's group is attacked. Frames through the fight are compared
// with one from before it by their share of muzzle-flash yellow.
TEST(WindowPlayTest, ABattleFrameShowsTheShots) {
    testing_support::TempDir dir;
    const std::filesystem::path game = QuickBossGame(dir);

    std::string input = "20 click Accept; 40 click Play; 100 shot before.png";
    std::vector<std::string> frames;
    for (int f = 160; f <= 560; f += 8) {
        frames.push_back("f" + std::to_string(f) + ".png");
        input += "; " + std::to_string(f) + " shot " + frames.back();
    }
    const WindowRun run = Play(game, "--seed 5 --frames 570 --input '" + input + "'",
                               "SDL_AUDIODRIVER=dummy", (game / "islands").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.log.find("Boss is Go"), std::string::npos) << run.log;

    // Lit gold (the boss's crown, a chest) reaches this only in specks.
    const auto flash = [](engine::Color c) { return c.r > 0.92f && c.g > 0.78f && c.b < 0.67f; };
    const Image before = Load((game / "before.png").string());
    ASSERT_EQ(before.width, 540);
    const double quiet = before.Share(0.0f, 0.1f, 1.0f, 0.9f, flash);
    EXPECT_LT(quiet, 0.0002);
    double most = 0.0;
    int lit = 0;
    for (const std::string& name : frames) {
        const Image frame = Load((game / name).string());
        ASSERT_EQ(frame.width, 540) << name;
        const double share = frame.Share(0.0f, 0.1f, 1.0f, 0.9f, flash);
        most = std::max(most, share);
        lit += share > 0.0006 ? 1 : 0;
    }
    // A battle of a few seconds: most of its frames show a volley in flight.
    EXPECT_GT(most, 0.0015) << "before the battle " << quiet;
    EXPECT_GE(lit, 3) << "frames with shots, most " << most;
}

namespace {
// The hash in a line "WHAT: frame N hash H" of the output, or empty.
std::string HashLine(const std::string& output, const std::string& what) {
    const size_t at = output.find(what + ": frame ");
    if (at == std::string::npos) return {};
    return output.substr(at + what.size() + 2, output.find('\n', at) - at - what.size() - 2);
}
}  // namespace

// A window run recorded with --record plays again headless to the same state: the terms and
// play pressed, the stick dragged, the focus lost on the way (input arrives while paused).
TEST(WindowPlayTest, ARecordedWindowRunReplaysHeadlessToItsHash) {
    testing_support::TempDir dir;
    const std::string file = (dir.Path() / "run.replay").string();
    const WindowRun run = Play(dir.Path(), "--frames 400 --record '" + file +
                                               "' --input '20 click Accept; 40 click Play;"
                                               " 60 drag 0.5 0.7 0.62 0.6 300; 200 unfocus 230'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string recorded = HashLine(run.output, "record");
    ASSERT_NE(recorded.find("frame 370 hash "), std::string::npos) << run.output;

    const ProgramRun replay = RunShell(std::string{ISLANDS_BINARY} + " replay '" + file + "' 2>&1");
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(HashLine(replay.output, "replay"), recorded) << replay.output;

    // Another version's recording is refused, and says so.
    std::ifstream in{file};
    std::string text{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    const size_t version = text.find("\nversion ");
    ASSERT_NE(version, std::string::npos);
    text.insert(version + 9, "9");
    const std::string other = (dir.Path() / "other.replay").string();
    std::ofstream{other} << text;
    const ProgramRun refused =
        RunShell(std::string{ISLANDS_BINARY} + " replay '" + other + "' 2>&1");
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("was recorded by islands 9"), std::string::npos)
        << refused.output;
}

// A whole stage recorded in the window, from the start screen to the lost stage's end, plays
// again headless to the same state.
TEST(WindowPlayTest, ARecordedStagePlaysAgainHeadlessToItsHash) {
    testing_support::TempDir dir;
    const std::filesystem::path game = QuickBossGame(dir);
    const std::string file = (dir.Path() / "stage.replay").string();
    const WindowRun run =
        Play(dir.Path(),
             "--seed 5 --frames 500 --record '" + file +
                 "' --input '20 click Accept; 40 click Play; 60 drag 0.5 0.7 0.6 0.6 90'",
             "SDL_AUDIODRIVER=dummy", (game / "islands").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.log.find("Scenario Lose"), std::string::npos) << "the stage did not end";
    const std::string recorded = HashLine(run.output, "record");
    ASSERT_NE(recorded.find("frame 500 hash "), std::string::npos) << run.output;
    const ProgramRun replay =
        RunShell("'" + (game / "islands").string() + "' replay '" + file + "' 2>&1");
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(HashLine(replay.output, "replay"), recorded) << replay.output;
}

// F2 on the F1 overlay saves the session so far into the data folder; the overlay says where,
// and the saved replay plays again to the state it was saved in.
TEST(WindowPlayTest, TheOverlaysKeySavesAReplayOfTheSession) {
    testing_support::TempDir dir;
    const char* keep = std::getenv("ISLANDS_KEEP_SHOT");
    const std::string shot = keep ? keep : (dir.Path() / "saved.png").string();
    const WindowRun run = Play(dir.Path(), "--debug --frames 200 --screenshot '" + shot +
                                               "' --input '20 click Accept; 40 click Play;"
                                               " 60 drag 0.5 0.7 0.4 0.6 170; 150 key F2 152'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::filesystem::path folder = dir.Path() / "data" / "replays";
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator{folder})
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(run.log.find("replay saved: " + saved[0].string()), std::string::npos) << run.log;

    const ProgramRun replay =
        RunShell(std::string{ISLANDS_BINARY} + " replay '" + saved[0].string() + "' 2>&1");
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    // A scripted key goes through SDL's queue, so it is read at the start of the next frame.
    EXPECT_NE(replay.output.find("replay: frame 151 hash "), std::string::npos) << replay.output;
}
