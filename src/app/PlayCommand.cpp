#include "app/PlayCommand.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/TextFile.h"
#include "engine/world/World.h"
#include "frontend/MainLoop.h"
#include "frontend/PlaySession.h"
#include "platform/DataFolder.h"
#include "scenes/GameStart.h"
#include "screens/LocalizationManager.h"

namespace app {

namespace {
// SDL allocates the path and returns null on failure; the working directory then serves, and
// SDL_free accepts the null.
std::filesystem::path DataDir(const std::string& option) {
    if (!option.empty()) return option;
    char* path = SDL_GetPrefPath("islands-game", "islands");
    std::filesystem::path dir = path ? path : ".";
    SDL_free(path);
    return dir;
}

}  // namespace

std::string FrontEndText(const std::string& key) {
    const std::string text = LocalizationManager::Localized(key);
    return text == "Error" ? std::string{} : text;
}

int PlayCommand::Run() const {
    // Without its texts the game would show raw keys: it says where it looked, and stops.
    if (!engine::TextFile::Found()) {
        std::cerr << "islands: the game's data folder was not found; looked in";
        for (const std::filesystem::path& p : engine::TextFile::Searched())
            std::cerr << ' ' << p.string();
        std::cerr << '\n';
        return 1;
    }
    platform::DataFolder data = platform::DataFolder::Open(DataDir(dataDir));
    if (!data.Writable()) std::cerr << "islands: " << data.Notice() << '\n';

    auto owned = std::make_unique<engine::World>();  // the browser's loop outlives this call
    engine::World& world = *owned;
    const uint32_t chosen = seed ? *seed : std::random_device{}();
    scenes::SetUpGame(world, chosen, data.Use());

    // The player's terminal shows what went wrong; the log file keeps every line. A browser's
    // console is the developer's own view, which the player never sees: it keeps every line.
#ifndef __EMSCRIPTEN__
    engine::Log::TerminalShowsAll(window.debug);
#endif
    frontend::PlayOptions options = window;
    options.lang = lang;
    options.offline = offline;
    options.notice = data.Notice();
    options.texts = FrontEndText;
    options.seed = chosen;
    options.record = record;
    if (data.Writable()) options.replayFolder = (data.Path() / "replays").string();
    auto session = std::make_unique<frontend::PlaySession>(world, options);
    world.LoadSceneNow(0);
    const int code = frontend::RunMainLoop(std::move(owned), std::move(session));
    // The desktop's game has ended here and its last events are written out; the browser's
    // page plays on, and writes them out whenever the page is hidden.
    data.Close();
    return code;
}

}  // namespace app
