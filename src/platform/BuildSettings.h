#pragma once

#include <string>

#include "engine/Result.h"

namespace platform {

// Settings fixed when the game is built, read from the assets so that none lives in code.
struct BuildSettings {
    std::string storeAddress;  // the game's page in the app store

    static constexpr const char* File = "settings.json";
    static engine::Result<BuildSettings> Load(const std::string& file = File);
};

}  // namespace platform
