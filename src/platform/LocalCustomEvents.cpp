/*
 * Turns each reported event into one line and appends it to the file at once; if the append fails,
 * the loss is logged with the event's name and there is no retry.
 */
#include "platform/LocalCustomEvents.h"

#include "engine/Log.h"
#include "platform/EventLine.h"

namespace platform {

LocalCustomEvents::LocalCustomEvents(const std::filesystem::path& dataDirectory)
    : file_(dataDirectory / "custom_events.jsonl") {}

void LocalCustomEvents::CustomEvent(const std::string& name, const EventParams& params) {
    std::string error;
    if (!file_.Append({EventLine(name, params)}, error))
        engine::Log::Error("custom events: " + error + "; the event " + name + " is lost");
}

}  // namespace platform
