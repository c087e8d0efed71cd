/*
 * Nests the parameters as a JSON object by parsing their own text back; inserting that text
 * directly would make it a quoted string.
 */
#include "platform/EventLine.h"

#include "engine/base/Json.h"

namespace platform {

std::string EventLine(const std::string& name, const EventParams& params) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = name;
    line["params"] = nlohmann::ordered_json::parse(params.ToJson());
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
