#include "app/PlayCommand.h"

#include <SDL.h>

#include <filesystem>
#include <random>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SqlitePrefs.h"
#include "engine/World.h"
#include "frontend/MainLoop.h"
#include "frontend/PlaySession.h"
#include "platform/AdService.h"
#include "platform/Analytics.h"
#include "platform/LocalAdService.h"
#include "scenes/StartupScene.h"
#include "scenes/Templates.h"

namespace app {

namespace {
std::filesystem::path DataDir(const std::string& option) {
    if (!option.empty()) return option;
    char* path = SDL_GetPrefPath("islands-game", "islands");
    std::filesystem::path dir = path ? path : ".";
    SDL_free(path);
    return dir;
}

// The stored preferences: the file in the data directory, or memory when it cannot be used.
// A file that is not ours is moved aside, not overwritten, so nothing of it is lost.
std::unique_ptr<engine::PrefsBackend> OpenPrefs(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "prefs.db";
    auto opening = engine::SqlitePrefs::Open(file);
    if (opening.status == engine::SqlitePrefs::OpenStatus::NotPreferences) {
        std::filesystem::path aside = file;
        aside += ".broken";
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        engine::Log::Error("prefs: " + file.string() + " is not a preferences file (" +
                           opening.error + "); moved to " + aside.string() + ", starting afresh");
        if (!ec) opening = engine::SqlitePrefs::Open(file);
    }
    if (opening.prefs) return std::move(opening.prefs);
    engine::Log::Error("prefs: " + file.string() + " unavailable (" + opening.error +
                       "); this session's settings will not be kept");
    return std::make_unique<engine::MemoryPrefs>();
}
}  // namespace

int PlayCommand::Run() const {
    const std::filesystem::path dir = DataDir(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine::Log::AddFile((dir / "islands.log").string());

    auto owned = std::make_unique<engine::World>();  // the browser's loop outlives this call
    engine::World& world = *owned;
    world.GetRandom().Seed(seed ? *seed : std::random_device{}());
    world.SetPrefs(OpenPrefs(dir));
    scenes::Templates::RegisterAll();
    scenes::StartupScene::Register(world);
    platform::Analytics::UseLocalSinks(dir);
    // The player watches the house ads in the window.
    platform::AdScript ads;
    ads.viewer = platform::AdViewer::Window;
    platform::AdService::Install(std::make_unique<platform::LocalAdService>(ads));

    frontend::PlayOptions options = window;
    options.lang = lang;
    options.offline = offline;
    auto session = std::make_unique<frontend::PlaySession>(world, options);
    world.LoadSceneNow(0);
    return frontend::RunMainLoop(std::move(owned), std::move(session));
}

}  // namespace app
