#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/EventParams.h"

namespace testing_support {

// The value of `key` in an event's parameters when it is there and of kind T, none otherwise:
// a missing or mistyped parameter fails its expectation instead of ending the test program.
template <class T>
std::optional<T> Param(const platform::EventParams& params, const std::string& key) {
    const platform::EventValue* v = params.Find(key);
    if (!v || !std::holds_alternative<T>(*v)) return std::nullopt;
    return std::get<T>(*v);
}

}  // namespace testing_support
