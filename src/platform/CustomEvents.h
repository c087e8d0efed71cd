#pragma once

#include <string>
#include <vector>

#include "platform/EventParams.h"

namespace platform {

// The engine's own custom-event analytics: an event name with its parameters.
class CustomEvents {
  public:
    virtual ~CustomEvents() = default;
    virtual void CustomEvent(const std::string& name, const EventParams& params) = 0;
};

// Keeps what the game reported, for tests.
class RecordingCustomEvents final : public CustomEvents {
  public:
    std::vector<AnalyticsEvent> events;
    void CustomEvent(const std::string& name, const EventParams& params) override {
        events.push_back({name, params});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : events) names.push_back(e.name);
        return names;
    }
};

}  // namespace platform
