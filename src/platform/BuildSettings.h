#pragma once

#include <string>

#include "engine/base/Result.h"

namespace platform {

// What the build fixes for the outside services, read from assets/settings.json: nothing of it
// lives in code.
struct BuildSettings {
    std::string sdkKey;                // the ad service's key: 86 of A-Z a-z 0-9 - _
    std::string rewardedAdUnitId;      // 16 lower-case hexadecimal digits
    std::string privacyPolicyAddress;  // http(s) addresses
    std::string storeAddress;

    static constexpr const char* kAsset = "settings.json";

    // Parses and checks settings text; an error names `source` and the field.
    static engine::Result<BuildSettings> Read(const std::string& text, const std::string& source);
    static engine::Result<BuildSettings> Load();

    // The process's settings: loaded on first use (a broken file is logged once and gives empty
    // settings, with which no ad loads and no address opens); tests set their own.
    static const BuildSettings& Get();
    static void Set(BuildSettings settings);
    static void Unset();
};

}  // namespace platform
