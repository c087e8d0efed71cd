/*
 * Routes each line to the innermost live capture or, when there is none, to spdlog's default
 * logger. Captures form a stack linked through previous_, so they must be destroyed in reverse
 * order of creation.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {
Log::Capture*& ActiveCapture() {
    static Log::Capture* capture = nullptr;
    return capture;
}
}  // namespace

void Log::Write(std::string_view text) {
    if (Capture* c = ActiveCapture()) {
        c->lines_.emplace_back(text);
        return;
    }
    spdlog::info("{}", text);
}

void Log::Error(std::string_view text) {
    if (Capture* c = ActiveCapture()) {
        c->lines_.push_back("error: " + std::string{text});
        return;
    }
    spdlog::error("{}", text);
}

void Log::AddFile(const std::string& path) {
    // False means append: lines already in the file are kept.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    spdlog::default_logger()->sinks().push_back(sink);
}

Log::Capture::Capture() : previous_(ActiveCapture()) {
    ActiveCapture() = this;
}
Log::Capture::~Capture() {
    ActiveCapture() = previous_;
}

bool Log::Capture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
size_t Log::Capture::Count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine
