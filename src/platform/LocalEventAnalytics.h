#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/EventAnalytics.h"
#include "platform/JsonLinesFile.h"

namespace platform {

// The event analytics service of this machine: events wait in a buffer and are appended as
// JSON lines to "events.jsonl" in the data directory when the buffer is sent.
class LocalEventAnalytics final : public EventAnalytics {
  public:
    explicit LocalEventAnalytics(const std::filesystem::path& dataDirectory);
    // Writes out what is still buffered.
    ~LocalEventAnalytics() override;
    LocalEventAnalytics(const LocalEventAnalytics&) = delete;
    LocalEventAnalytics& operator=(const LocalEventAnalytics&) = delete;

    static constexpr size_t kMostBuffered = 10000;

    void ReportEvent(const std::string& name, const EventParams& params) override;
    // Events that could not be stored stay in the buffer for the next send (a failure is
    // logged once, not at every send).
    void SendBuffer() override;

    size_t Buffered() const { return buffer_.size(); }
    const std::filesystem::path& Path() const { return file_.Path(); }

  private:
    JsonLinesFile file_;
    std::vector<std::string> buffer_;
    size_t dropped_ = 0;
};

}  // namespace platform
