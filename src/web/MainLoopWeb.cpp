// The browser's main loop: the page's animation frames drive the session, one frame a call.
// The world and the session live on the heap for as long as the page does. The page being
// hidden pauses the game; a lost WebGL context is rebuilt once the browser gives it back.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/base/Log.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Prefs.h"
#include "engine/world/World.h"
#include "frontend/MainLoop.h"
#include "frontend/PlaySession.h"
#include "platform/Analytics.h"

namespace frontend {

namespace {

struct Loop {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<PlaySession> session;
    bool firstScreen = false;
};
Loop* running = nullptr;

// clang-format off
EM_JS(void, islands_page_event, (const char* name, int value), {
    if (Module.islandsEvent) Module.islandsEvent(UTF8ToString(name), value);
});
EM_JS(int, islands_storage_refused, (), {
    return Module.islandsStorage === "memory" ? 1 : 0;
});
EM_JS(char*, islands_storage_error, (), {
    return stringToNewUTF8(String(Module.islandsStorageError || "unknown reason"));
});
// clang-format on

void Frame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (!loop.session->Tick()) {
        loop.session->Finish();
        emscripten_cancel_main_loop();
        islands_page_event("ended", loop.session->ExitCode());
        return;
    }
    // The start screen (or, on a first start, the terms before it) is on the canvas.
    if (!loop.firstScreen && !loop.session->Paused() &&
        (loop.session->Tree().Find("Play") || loop.session->Tree().Find("Accept"))) {
        loop.firstScreen = true;
        islands_page_event("first-screen", 0);
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    static_cast<Loop*>(arg)->session->SetPaused(e->hidden != 0);
    // A hidden page may be closed without another word: the buffered events go out now.
    if (e->hidden) platform::Analytics::Events().SendBuffer();
    return EM_FALSE;
}

void SayStorageRefused(const char* why) {
    engine::Log::Write(std::string{"storage: the browser refused its storage ("} + why +
                       "); this session's progress is kept in memory only");
}

EM_BOOL OnContextLost(int, const void*, void*) {
    engine::Log::Write("window: WebGL context lost, waiting for the browser to restore it");
    return EM_TRUE;  // the default action would keep it from ever coming back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    return EM_TRUE;
}

}  // namespace

PlaySession* RunningSession() {
    return running ? running->session.get() : nullptr;
}

int RunMainLoop(std::unique_ptr<engine::World> world, std::unique_ptr<PlaySession> session) {
    if (islands_storage_refused()) {
        char* why = islands_storage_error();
        SayStorageRefused(why);
        free(why);
    }
    if (!session->Ready()) {
        islands_page_event("ended", 1);
        return 1;
    }
    running = new Loop{std::move(world), std::move(session)};
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden)
        running->session->SetPaused(true);
    emscripten_set_visibilitychange_callback(running, EM_TRUE, OnVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", running, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", running, EM_TRUE, OnContextRestored);
    // Every animation frame of the page; the world keeps its own fixed steps.
    emscripten_set_main_loop_arg(Frame, running, 0, 0);
    return 0;
}

}  // namespace frontend

// The browser stopped taking the data folder's writes (its quota, or the player cleared it).
extern "C" EMSCRIPTEN_KEEPALIVE void islands_storage_lost(const char* why) {
    frontend::SayStorageRefused(why);
}
