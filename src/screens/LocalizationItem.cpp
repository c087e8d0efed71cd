/*
 * Reads one key and text pair; an absent or non-string member throws.
 */
#include "screens/LocalizationItem.h"

void from_json(const nlohmann::json& j, LocalizationItem& item) {
    j.at("key").get_to(item.key);
    j.at("value").get_to(item.value);
}
