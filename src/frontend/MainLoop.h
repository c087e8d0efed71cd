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

}  // namespace frontend
