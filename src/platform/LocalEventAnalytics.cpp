#include "platform/LocalEventAnalytics.h"

#include "engine/base/Log.h"
#include "platform/EventLine.h"

namespace platform {

LocalEventAnalytics::LocalEventAnalytics(const std::filesystem::path& dataDirectory)
    : file_(dataDirectory / "events.jsonl") {}

LocalEventAnalytics::~LocalEventAnalytics() {
    // The last events of a run that ends without a send; nobody is left to hear of a failure.
    (void)file_.Append(buffer_);
}

void LocalEventAnalytics::ReportEvent(const std::string& name, const EventParams& params) {
    // While the file cannot be written the buffer keeps the newest events, not all of them.
    if (buffer_.size() >= kMostBuffered) {
        buffer_.erase(buffer_.begin());
        if (dropped_++ == 0)
            engine::Log::Error("analytics: more than " + std::to_string(kMostBuffered) +
                               " events wait; the oldest are dropped");
    }
    buffer_.push_back(EventLine(name, params));
}

void LocalEventAnalytics::SendBuffer() {
    if (const engine::Result<void> written = file_.Append(buffer_); !written) {
        if (file_.NewlyFailing())
            engine::Log::Error("analytics: " + written.Error() +
                               "; the events wait for the next send");
        return;
    }
    buffer_.clear();
    dropped_ = 0;
}

}  // namespace platform
