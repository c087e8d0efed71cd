#pragma once

#include <string>

#include "engine/base/Json.h"

// One text of a language file: the key the scene's text elements carry and its text.
struct LocalizationItem {
    std::string key;
    std::string value;

    LocalizationItem() = default;
    LocalizationItem(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
};

// Both members must be texts; other members are ignored.
void from_json(const nlohmann::json& j, LocalizationItem& item);
