#pragma once

#include <string>
#include <vector>

#include "platform/EventParams.h"

namespace platform {

// The event analytics service: it buffers reported events and delivers them when asked.
class EventAnalytics {
  public:
    virtual ~EventAnalytics() = default;
    virtual void ReportEvent(const std::string& name, const EventParams& params) = 0;
    virtual void SendBuffer() = 0;
};

// Keeps what the game reported, for tests: every event with the number of sends before it.
class RecordingEventAnalytics final : public EventAnalytics {
  public:
    struct Record {
        AnalyticsEvent event;
        int sendsBefore = 0;
    };
    std::vector<Record> events;
    int sends = 0;

    void ReportEvent(const std::string& name, const EventParams& params) override {
        events.push_back({{name, params}, sends});
    }
    void SendBuffer() override { ++sends; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Record& r : events) names.push_back(r.event.name);
        return names;
    }
};

}  // namespace platform
