#pragma once

#include <string>

#include "engine/base/PrefsBackend.h"

namespace engine {

// The current world's stored preferences: 0 or "" for keys that are absent.
struct Prefs {
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace engine
