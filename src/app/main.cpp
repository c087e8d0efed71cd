/*
 * Builds the whole command line, parses it once and hands over to check-assets, sim, replay,
 * write-icon or, when none of those is named, play. The command objects add their options in their
 * constructors, so they must be created before the parse, and the variables the options fill are
 * locals of Run that live until the command returns. The asset check gathers the problems of
 * several checkers before it prints them. Standard exceptions that leave Run become a message and
 * exit code 2.
 */
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/PlayArguments.h"
#include "app/PlayCommand.h"
#include "app/ReplayCommand.h"
#include "engine/base/TextFile.h"
#include "engine/world/World.h"
#include "frontend/GameIcon.h"
#include "frontend/TextFitCheck.h"
#include "levels/AssetChecker.h"
#include "platform/BuildSettings.h"
#include "platform/Device.h"
#include "platform/Version.h"
#include "scenes/GameCamera.h"
#include "scenes/GameScene.h"
#include "scenes/Templates.h"
#include "screens/LanguageFiles.h"
#include "sim/SimCommand.h"

namespace {

// Every language's texts laid out in the game's boxes; one line for each that cannot fit.
std::vector<std::string> TextsThatDoNotFit() {
    std::vector<frontend::TextFitCheck::Language> languages;
    for (const engine::TextFile& file : LanguageFiles::Load(LanguageFiles::Shipped())) {
        auto data = LanguageFiles::Read(file);
        if (!data) continue;  // the language files' own check names it
        frontend::TextFitCheck::Language language{LanguageFiles::LanguageOf(file), file.name, {}};
        // Maps a text back to its key, so that a problem can be traced to its entry. When two keys
        // share a text, the later one replaces the earlier.
        for (const LocalizationItem& item : data->items) language.keyOf[item.value] = item.key;
        languages.push_back(std::move(language));
    }
    // Run by the checker to bring up the game scene in one language. The device is filled in
    // before it is moved into the services, since the pointer is empty afterwards, and it is
    // installed before the scene is registered and loaded. One frame is stepped so that the
    // checker gets a world that has already run.
    const auto load = [](engine::World& world, const std::string& name) {
        auto device = std::make_unique<platform::HeadlessDevice>();
        device->offline = true;
        device->languageOverride = name;
        platform::Services::SetDevice(std::move(device));
        scenes::GameScene::Register(world);
        world.LoadScene(scenes::GameScene::Index);
        world.StepFrame();
    };
    std::vector<std::string> problems =
        frontend::TextFitCheck::Problems(languages, load, frontend::TextFitCheck::Screens());
    // The last load leaves its device installed, so it is taken out here.
    platform::Services::SetDevice(nullptr);
    return problems;
}

// Every problem of the shipped settings, one a line; non-zero when there is one.
int CheckAssets(const std::string& assets) {
    // Comes before every check, so that all of them read from the chosen folder; an empty path
    // keeps the default one.
    if (!assets.empty()) engine::TextFile::SetRoot(assets);
    scenes::Templates::RegisterAll();
    std::vector<std::string> problems =
        Varn::GeneratorNameSpace::AssetChecker::Check(scenes::GameCamera::StartView());
    for (std::string& p : LanguageFiles::Check()) problems.push_back(std::move(p));
    for (std::string& p : TextsThatDoNotFit()) problems.push_back(std::move(p));
    // Loading is itself the check here, and a failure adds a single line however much is wrong.
    if (auto settings = platform::BuildSettings::Load(); !settings)
        problems.push_back(settings.Error());
    for (const std::string& p : problems) std::cerr << p << '\n';
    if (!problems.empty()) {
        std::cerr << "check-assets: " << problems.size() << " problem"
                  << (problems.size() == 1 ? "" : "s") << " in "
                  << engine::TextFile::Root().string() << '\n';
        return 1;
    }
    std::cout << "check-assets: the level settings, language files and build settings in "
              << engine::TextFile::Root().string() << " are fine\n";
    return 0;
}

}  // namespace

static int Run(int argc, char** argv) {
    CLI::App app{"Islands: steer a growing group of island tiles across open water."};
    app.set_version_flag("--version", std::string{"islands "} + platform::Version());
    // Zero lets a bare `islands` through, which reaches play at the end; more than one sub-command
    // is refused.
    app.require_subcommand(0, 1);

    std::string assets;
    CLI::App* check = app.add_subcommand(
        "check-assets",
        "Check the level settings, language files (every text fits its box) and build "
        "settings; name every problem.");
    check->add_option("--assets", assets, "the assets folder to check (default: the game's)")
        ->check(CLI::ExistingDirectory);

    // Playing is the default: `islands` and `islands play` take the same options.
    app::PlayCommand play;
    // Keeps a reference to `play`, which is therefore declared first.
    app::PlayArguments playArguments{app, play};

    sim::SimCommand simCommand{app};
    app::ReplayCommand replayCommand{app};

    // The build writes the desktop entry's icons with this.
    std::string iconPath;
    // Stays 256 when --size is not given; 15 or 1025 would be refused by the range below.
    int iconSize = 256;
    CLI::App* icon = app.add_subcommand("write-icon", "Write the game's icon as a PNG file.");
    icon->add_option("file", iconPath, "the PNG file to write")->required();
    icon->add_option("--size", iconSize, "its width and height in pixels")
        ->check(CLI::Range(16, 1024));

    // Returns from Run on a parse error, and also for --help and --version, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);
    // Must precede the dispatch: otherwise `islands --seed 4 replay run` would start the replay
    // and silently drop the seed.
    if (const std::string problem = playArguments.Problem(); !problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
    }
    if (check->parsed()) return CheckAssets(assets);
    if (simCommand.Parsed()) return simCommand.Run();
    if (replayCommand.Parsed()) return replayCommand.Run();
    if (icon->parsed()) {
        const engine::Result<void> written = frontend::GameIcon::WritePng(iconPath, iconSize);
        if (written) return 0;
        std::cerr << "islands: " << written.Error() << '\n';
        return 1;
    }
    return play.Run();
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "islands: " << e.what() << '\n';
        return 2;
    }
}
