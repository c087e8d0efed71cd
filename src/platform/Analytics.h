#pragma once

#include <filesystem>
#include <memory>

#include "platform/CustomEvents.h"
#include "platform/EventAnalytics.h"

namespace platform {

// The analytics services of this process. Until the program installs the local sinks (or a
// test its recorders), events are recorded in memory.
struct Analytics {
    static EventAnalytics& Events();
    static CustomEvents& Custom();
    static void SetEvents(std::unique_ptr<EventAnalytics> events);
    static void SetCustom(std::unique_ptr<CustomEvents> custom);
    // Installs the local sinks writing into `dataDirectory`.
    static void UseLocalSinks(const std::filesystem::path& dataDirectory);
    // Installs fresh recorders and returns them.
    static RecordingEventAnalytics& RecordEvents();
    static RecordingCustomEvents& RecordCustom();
};

}  // namespace platform
