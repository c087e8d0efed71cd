#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One value of an analytics event's parameters.
using EventValue = std::variant<int32_t, bool, double, std::string>;

// The parameters of an analytics event, in the order they were added.
class EventParams {
  public:
    using Entry = std::pair<std::string, EventValue>;

    // One overload per kind, so that a text never turns into a bool.
    EventParams& Add(std::string key, int32_t value) { return Put(std::move(key), value); }
    EventParams& Add(std::string key, bool value) { return Put(std::move(key), value); }
    EventParams& Add(std::string key, double value) { return Put(std::move(key), value); }
    EventParams& Add(std::string key, std::string value) {
        return Put(std::move(key), std::move(value));
    }
    EventParams& Add(std::string key, const char* value) {
        return Put(std::move(key), std::string{value});
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    // The value under `key`, or nullptr.
    const EventValue* Find(const std::string& key) const;
    // The parameters as one JSON object, keys in order.
    std::string ToJson() const;

    friend bool operator==(const EventParams&, const EventParams&) = default;

  private:
    EventParams& Put(std::string key, EventValue value);
    std::vector<Entry> entries_;
};

// An event as the local sinks and the recorders keep it.
struct AnalyticsEvent {
    std::string name;
    EventParams params;
};

}  // namespace platform
