#pragma once

#include <filesystem>
#include <string>

#include "platform/CustomEvents.h"
#include "platform/JsonLinesFile.h"

namespace platform {

// The custom events of this machine: each event is appended as a JSON line to
// "custom_events.jsonl" in the data directory as it is reported (the service has no send).
class LocalCustomEvents final : public CustomEvents {
  public:
    explicit LocalCustomEvents(const std::filesystem::path& dataDirectory);
    void CustomEvent(const std::string& name, const EventParams& params) override;
    const std::filesystem::path& Path() const { return file_.Path(); }

  private:
    JsonLinesFile file_;
};

}  // namespace platform
