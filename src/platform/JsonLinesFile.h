#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A file of JSON lines that only grows. Each append reaches the disk before it returns, so a
// crash or kill afterwards loses nothing that was appended; an append that cannot be written
// whole leaves the file as it was, ending in a whole line.
class JsonLinesFile {
  public:
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }
    // Appends the lines (each without its line end) in one write; false when they could not be
    // stored. `error` is set with the reason at the first failure only, not again until an
    // append has gone through, so that a full disk is reported once and not with every event.
    bool Append(const std::vector<std::string>& lines, std::string& error);

  private:
    std::filesystem::path path_;
    bool failing_ = false;
};

}  // namespace platform
