#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// A file of lines that only grows, written by this process alone: the log and the analytics
// files. It is never reached through a symbolic link (one in its place is an error naming the
// file), each append goes to the kernel in one write before it returns, so a kill loses
// nothing appended, and an append that cannot be written whole (a full disk, a size limit) is
// cut off again, so the file always ends with a whole line.
class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens or creates (mode 0600) the file. A last line without its line end, left by an
    // earlier run that was stopped half-way, is cut off.
    Result<void> Open(const std::filesystem::path& path);
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }

    // Appends `text`, which ends with a line end. When it could not be written whole, the file
    // is as it was before.
    Result<void> Append(const std::string& text);
    // Flushes what was appended to the disk itself (it already survives a kill without this).
    Result<void> Sync();

  private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// The whole lines of a file of lines: a last line without its line end (a write that was cut
// short) is left out. Empty when the file cannot be read.
std::vector<std::string> ReadWholeLines(const std::filesystem::path& path);

}  // namespace engine
