// The game's state for the browser page's tests and tools (the web build only).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/world/Prefs.h"
#include "engine/world/World.h"
#include "frontend/MainLoop.h"
#include "frontend/PlaySession.h"
#include "islands/PlayerIslands.h"
#include "screens/StoredKeys.h"

// As JSON: time, the active scene, the player's group, the stored name and terms, and where
// each named UI element is in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* islands_state() {
    static std::string text;
    frontend::PlaySession* running = frontend::RunningSession();
    if (!running) return "{}";
    frontend::PlaySession& session = *running;
    engine::World& world = session.GetWorld();
    nlohmann::json state;
    state["frame"] = world.FrameCount();
    state["seconds"] = world.Seconds();
    state["scene"] = world.ActiveScene();
    state["paused"] = session.Paused();
    state["name"] = world.Prefs().ReadString(StoredKeys::Name).value_or("");
    state["terms"] = world.Prefs().ReadInt(StoredKeys::TermsServiceAccept).value_or(0);
    state["player"] = nullptr;
    for (auto* player : world.FindAll<Varn::IslandsNamespace::PlayerIslands>()) {
        const engine::Vec3 p = player->GetTransform().Position();
        state["player"] = {p.x, p.z};
        break;
    }
    const engine::Vec2 ppp = session.PixelsPerPoint();
    nlohmann::json ui = nlohmann::json::object();
    for (const frontend::UiTree::Item& item : session.Tree().Items()) {
        const std::string& name = item.element->GetObject().Name();
        if (name.empty() || ui.contains(name)) continue;
        const engine::Vec2 c = item.rect.Center();
        ui[name] = {c.x / ppp.x, c.y / ppp.y};
    }
    state["ui"] = std::move(ui);
    text = state.dump();
    return text.c_str();
}
#endif
