#include "platform/LocalCustomEvents.h"

#include "engine/base/Log.h"
#include "platform/EventLine.h"

namespace platform {

LocalCustomEvents::LocalCustomEvents(const std::filesystem::path& dataDirectory)
    : file_(dataDirectory / "custom_events.jsonl") {}

void LocalCustomEvents::CustomEvent(const std::string& name, const EventParams& params) {
    // Logged at the first failure only; the events are lost until the file takes them again.
    const engine::Result<void> written = file_.Append({EventLine(name, params)});
    if (!written && file_.NewlyFailing())
        engine::Log::Error("custom events: " + written.Error() + "; from " + name +
                           " on, events are lost until the file can be written");
}

}  // namespace platform
