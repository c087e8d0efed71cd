#pragma once

#include <string>

#include "platform/EventParams.h"

namespace platform {

// One event as a JSON line: {"event": name, "params": {...}}.
std::string EventLine(const std::string& name, const EventParams& params);

}  // namespace platform
