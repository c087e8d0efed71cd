#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Local wall-clock time in whole seconds.
using LocalTime = std::chrono::local_seconds;

// The device's local date and time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;

    // ISO 8601 local time, "2026-12-24T13:19:33": the same text whatever the device's language,
    // so that a stored date reads back after the player changes it.
    static std::string ToText(LocalTime time);
    // Reads what ToText writes; none for any other text or an impossible date.
    static std::optional<LocalTime> FromText(std::string_view text);
};

// The machine's clock in its own time zone.
class LocalClock final : public Clock {
  public:
    LocalTime Now() const override;
};

// A clock that stands where a test puts it.
class SettableClock final : public Clock {
  public:
    explicit SettableClock(LocalTime now = {}) : now_(now) {}
    LocalTime Now() const override { return now_; }
    void Set(LocalTime now) { now_ = now; }
    void Advance(std::chrono::seconds by) { now_ += by; }

  private:
    LocalTime now_;
};

}  // namespace platform
