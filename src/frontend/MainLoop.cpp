#include "frontend/MainLoop.h"

#include "engine/world/World.h"
#include "frontend/PlaySession.h"

namespace frontend {

PlaySession* RunningSession() {
    return nullptr;
}

int RunMainLoop(std::unique_ptr<engine::World> world, std::unique_ptr<PlaySession> session) {
    const int code = session->Run();
    session.reset();  // the session leaves the world before the world goes
    world.reset();
    return code;
}

}  // namespace frontend
