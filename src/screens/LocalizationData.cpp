/*
 * Reads the root object's "items" array into the list; an absent member throws.
 */
#include "screens/LocalizationData.h"

void from_json(const nlohmann::json& j, LocalizationData& data) {
    j.at("items").get_to(data.items);
}
