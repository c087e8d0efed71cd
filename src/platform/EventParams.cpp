#include "platform/EventParams.h"

#include "engine/base/Json.h"

namespace platform {

EventParams& EventParams::Put(std::string key, EventValue value) {
    // A key added twice keeps its first place and takes the new value.
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const EventValue* EventParams::Find(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::string EventParams::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_)
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    // A text that is not UTF-8 (an error message can be anything) is written with
    // replacement characters rather than throwing out of the sink.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
