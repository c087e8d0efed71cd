#include "platform/LocalCustomEvents.h"

#include "engine/Log.h"
#include "platform/EventLine.h"

namespace platform {

LocalCustomEvents::LocalCustomEvents(const std::filesystem::path& dataDirectory)
    : file_(dataDirectory / "custom_events.jsonl") {}

void LocalCustomEvents::CustomEvent(const std::string& name, const EventParams& params) {
    std::string error;
    // Logged at the first failure only; the events are lost until the file takes them again.
    if (!file_.Append({EventLine(name, params)}, error) && !error.empty())
        engine::Log::Error("custom events: " + error + "; from " + name +
                           " on, events are lost until the file can be written");
}

}  // namespace platform
