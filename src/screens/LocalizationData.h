#pragma once

#include <vector>

#include "engine/base/Json.h"
#include "screens/LocalizationItem.h"

// The root of a language file: {"items": [{"key": ..., "value": ...}, ...]}.
struct LocalizationData {
    std::vector<LocalizationItem> items;
};

void from_json(const nlohmann::json& j, LocalizationData& data);
