/*
 * Sends each line either to the innermost live capture or to spdlog's default logger, whose sinks
 * include the files added here. Captures nest through one shared pointer, so they must end in the
 * reverse order of their creation. File sinks are told from the others by their type, both when
 * files are closed and when the terminal's level changes.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/base/AppendFile.h"

namespace engine {

namespace {
Log::Capture*& ActiveCapture() {
    static Log::Capture* capture = nullptr;
    return capture;
}
// Every line straight to the file: no buffer of ours can be lost. When the disk is full the
// line is dropped whole, once said on stderr, and the next line is tried again.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit FileSink(AppendFile file) : file_(std::move(file)) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        const Result<void> written = file_.Append(std::string{line.data(), line.size()});
        if (written) {
            failing_ = false;
            return;
        }
        // Straight to stderr: logging from here would come back to this sink while its mutex is
        // held.
        if (!failing_)
            std::fprintf(stderr, "log: %s; its lines are dropped\n", written.Error().c_str());
        failing_ = true;
    }
    void flush_() override {}

  private:
    AppendFile file_;
    bool failing_ = false;
};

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

Result<void> Log::AddFile(const std::string& path) {
    AppendFile file;
    if (Result<void> opened = file.Open(path); !opened) return opened;
    // Reached only once the file is open, so a failed open leaves the logger's sinks as they were.
    spdlog::default_logger()->sinks().push_back(std::make_shared<FileSink>(std::move(file)));
    return Result<void>::Success();
}

void Log::CloseFiles() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [](const spdlog::sink_ptr& s) {
                                   return dynamic_cast<FileSink*>(s.get()) != nullptr;
                               }),
                sinks.end());
}

void Log::TerminalShowsAll(bool all) {
    // At warn, the info lines of Write are hidden and the error lines of Error still show.
    for (const spdlog::sink_ptr& sink : spdlog::default_logger()->sinks())
        if (!dynamic_cast<FileSink*>(sink.get()))
            sink->set_level(all ? spdlog::level::trace : spdlog::level::warn);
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

size_t Log::Capture::Count(std::string_view text) const {
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine
