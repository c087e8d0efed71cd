#pragma once

#include <memory>

namespace engine {
class World;
}

namespace frontend {

class PlaySession;

// Runs the session: on the desktop until the window closes, returning the exit code; in the
// browser the page's frames drive it, so this hands both over and returns at once.
int RunMainLoop(std::unique_ptr<engine::World> world, std::unique_ptr<PlaySession> session);
// The session the browser's loop is playing, or none (and always none on the desktop, whose
// loop keeps its session to itself).
PlaySession* RunningSession();

}  // namespace frontend
