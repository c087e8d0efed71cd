/*
 * Formats events into lines as they are reported and holds them in memory until SendBuffer appends
 * them in one go.
 */
#include "platform/LocalEventAnalytics.h"

#include "engine/Log.h"
#include "platform/EventLine.h"

namespace platform {

LocalEventAnalytics::LocalEventAnalytics(const std::filesystem::path& dataDirectory)
    : file_(dataDirectory / "events.jsonl") {}

void LocalEventAnalytics::ReportEvent(const std::string& name, const EventParams& params) {
    buffer_.push_back(EventLine(name, params));
}

void LocalEventAnalytics::SendBuffer() {
    std::string error;
    if (!file_.Append(buffer_, error)) {
        engine::Log::Error("analytics: " + error + "; the events wait for the next send");
        return;
    }
    // Reached only after a successful append, so a failed send keeps the lines for the next one.
    buffer_.clear();
}

}  // namespace platform
