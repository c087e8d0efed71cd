/*
 * Turns a running game into replay text and puts that text on disk. Each reporting method drops a
 * value equal to the last one and otherwise passes a step to Add, which appends its line to the
 * body; EndFrame then marks the body up to there as belonging to a stepped frame. Text joins
 * header, marked body and end line, and the two functions at the end write such a text to a file.
 */
#include "frontend/ReplayRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace frontend {

// The clock and network start from the header's values, so they are written only once they differ;
// the frame time and size start at -1, so their first real values are written. The initializers
// read header_, not the moved-from start, which works because header_ is declared first.
ReplayRecorder::ReplayRecorder(Replay start)
    : header_(std::move(start)), clock_(header_.clock), network_(header_.network) {
    header_.steps.clear();
    header_.frames = 0;
    header_.hash.reset();
}

void ReplayRecorder::Add(Replay::Step step) {
    if (full_) return;
    // The number of finished frames is also the index of the coming one: after three EndFrame
    // calls a step gets frame 3, and the player applies it before stepping the fourth frame.
    step.frame = frames_;
    body_ += Replay::StepLine(step);
    // The line that crosses the limit stays in the body, but EndFrame no longer commits, so its
    // unfinished frame is left out of Text as a whole.
    if (body_.size() > kMostBytes) full_ = true;
}

void ReplayRecorder::Input(const RouterInput& input) {
    Replay::Step s;
    s.kind = Replay::Step::Kind::Input;
    s.input = input;
    Add(std::move(s));
}

void ReplayRecorder::FrameTime(double seconds) {
    if (seconds == seconds_) return;
    seconds_ = seconds;
    Replay::Step s;
    s.kind = Replay::Step::Kind::FrameTime;
    s.seconds = seconds;
    Add(std::move(s));
}

void ReplayRecorder::ScreenSize(engine::Vec2 pixels) {
    if (pixels == size_) return;
    size_ = pixels;
    Replay::Step s;
    s.kind = Replay::Step::Kind::ScreenSize;
    s.size = pixels;
    Add(std::move(s));
}

void ReplayRecorder::Clock(platform::LocalTime now) {
    if (now == clock_) return;
    clock_ = now;
    Replay::Step s;
    s.kind = Replay::Step::Kind::Clock;
    s.clock = now;
    Add(std::move(s));
}

void ReplayRecorder::Network(platform::NetworkReachability network) {
    if (network == network_) return;
    network_ = network;
    Replay::Step s;
    s.kind = Replay::Step::Kind::Network;
    s.network = network;
    Add(std::move(s));
}

void ReplayRecorder::EndFrame() {
    if (full_) return;
    ++frames_;
    committed_ = body_.size();
}

std::string ReplayRecorder::Text(uint64_t hash) const {
    // Lines after the last EndFrame are cut off: their frame was never stepped, so the hash does
    // not reflect them.
    return header_.Header() + body_.substr(0, committed_) + Replay::EndLine(frames_, hash);
}

namespace {
// Writes and closes `f`; the reason when any of it failed.
std::string WriteAll(FILE* f, const std::string& text) {
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Saved now because fclose may change errno. A failed close counts as a failed write, since
    // buffered data may only reach the disk then.
    const int error = wrote ? 0 : errno;
    const bool closed = std::fclose(f) == 0;
    if (!wrote) return std::strerror(error);
    if (!closed) return std::strerror(errno);
    return {};
}
}  // namespace

engine::Result<void> WriteReplayFile(const std::string& file, const std::string& text) {
    // In the same folder as the target, so the rename does not have to cross file systems.
    const std::string part = file + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return engine::Result<void>::Failure(std::strerror(errno));
    if (std::string error = WriteAll(f, text); !error.empty()) {
        std::remove(part.c_str());
        return engine::Result<void>::Failure(error);
    }
    if (std::rename(part.c_str(), file.c_str()) != 0) {
        // Kept before the remove, which may overwrite errno.
        const std::string error = std::strerror(errno);
        std::remove(part.c_str());
        return engine::Result<void>::Failure(error);
    }
    return engine::Result<void>::Success();
}

engine::Result<std::string> SaveReplayText(const std::string& folder, const std::string& name,
                                           const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return engine::Result<std::string>::Failure(folder + ": " + ec.message());
    // Tries NAME.txt, NAME-2.txt and so on up to NAME-99.txt, then gives up.
    for (int n = 1; n < 100; ++n) {
        const std::string file = (std::filesystem::path{folder} /
                                  (name + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt"))
                                     .string();
        // "x": made new or not at all, so no file of another's is written through.
        FILE* f = std::fopen(file.c_str(), "wbx");
        // Only a taken name is worth another try; other errors, such as a denied permission, end
        // the search with their reason.
        if (!f && errno == EEXIST) continue;
        if (!f) return engine::Result<std::string>::Failure(file + ": " + std::strerror(errno));
        if (const std::string error = WriteAll(f, text); !error.empty()) {
            // This call created the file, so removing the partial one loses nobody else's data.
            std::remove(file.c_str());
            return engine::Result<std::string>::Failure(file + ": " += error);
        }
        return engine::Result<std::string>::Success(file);
    }
    return engine::Result<std::string>::Failure(folder + ": too many replays of this second");
}

}  // namespace frontend
