/*
 * Holds the process's two analytics sinks, each in its own slot that starts with an in-memory
 * recorder. Events and Custom read the slots; the other methods replace what is in them, which
 * destroys the previous sink, so a reference obtained earlier must not be kept across a
 * replacement.
 */
#include "platform/Analytics.h"

#include "engine/base/ClassState.h"
#include "platform/LocalCustomEvents.h"
#include "platform/LocalEventAnalytics.h"

namespace platform {

namespace {

std::unique_ptr<EventAnalytics>& EventsSlot() {
    static std::unique_ptr<EventAnalytics> events = std::make_unique<RecordingEventAnalytics>();
    return events;
}
std::unique_ptr<CustomEvents>& CustomSlot() {
    static std::unique_ptr<CustomEvents> custom = std::make_unique<RecordingCustomEvents>();
    return custom;
}

// Initialising this constant registers, before any explicit call, a function that puts fresh
// recorders in both slots.
const bool registered = [] {
    engine::ClassState::Register("Analytics", [] {
        Analytics::RecordEvents();
        Analytics::RecordCustom();
    });
    return true;
}();

}  // namespace

EventAnalytics& Analytics::Events() {
    return *EventsSlot();
}
CustomEvents& Analytics::Custom() {
    return *CustomSlot();
}

void Analytics::SetEvents(std::unique_ptr<EventAnalytics> events) {
    EventsSlot() = events ? std::move(events) : std::make_unique<RecordingEventAnalytics>();
}
void Analytics::SetCustom(std::unique_ptr<CustomEvents> custom) {
    CustomSlot() = custom ? std::move(custom) : std::make_unique<RecordingCustomEvents>();
}

void Analytics::UseLocalSinks(const std::filesystem::path& dataDirectory) {
    SetEvents(std::make_unique<LocalEventAnalytics>(dataDirectory));
    SetCustom(std::make_unique<LocalCustomEvents>(dataDirectory));
}

// The reference is taken before the move empties the pointer; it stays valid until the events slot
// is next replaced.
RecordingEventAnalytics& Analytics::RecordEvents() {
    auto recorder = std::make_unique<RecordingEventAnalytics>();
    RecordingEventAnalytics& ref = *recorder;
    EventsSlot() = std::move(recorder);
    return ref;
}
RecordingCustomEvents& Analytics::RecordCustom() {
    auto recorder = std::make_unique<RecordingCustomEvents>();
    RecordingCustomEvents& ref = *recorder;
    CustomSlot() = std::move(recorder);
    return ref;
}

}  // namespace platform
