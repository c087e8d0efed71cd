#pragma once

namespace platform {

// The version of the game, as the build gives it.
const char* Version();

}  // namespace platform
