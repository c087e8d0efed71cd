#include "engine/base/Json.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

// The library's messages start with an id such as "[json.exception.parse_error.101] ".
std::string_view WithoutId(std::string_view what) {
    if (what.empty() || what.front() != '[') return what;
    const size_t end = what.find("] ");
    return end == std::string_view::npos ? what : what.substr(end + 2);
}

}  // namespace

Result<nlohmann::json> ParseJson(std::string_view text, const std::string& source) {
    try {
        return Result<nlohmann::json>::Success(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        // "parse error at line L, column C: ..."
        return Result<nlohmann::json>::Failure(fmt::format("{}: {}", source, WithoutId(e.what())));
    }
}

std::string JsonFitError(const std::string& source, const nlohmann::json::exception& error) {
    // With JSON_DIAGNOSTICS the message starts with the member's path: "(/a/0) type must be...".
    std::string_view message = WithoutId(error.what());
    if (message.size() > 1 && message.front() == '(') {
        const size_t end = message.find(") ");
        if (end != std::string_view::npos) {
            return fmt::format("{}: at {}: {}", source, message.substr(1, end - 1),
                               message.substr(end + 2));
        }
    }
    return fmt::format("{}: {}", source, message);
}

}  // namespace engine
