#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace platform {

// A file of JSON lines that only grows. Each append reaches the disk before it returns, so a
// crash or kill afterwards loses nothing that was appended; an append that cannot be written
// whole leaves the file as it was, ending in a whole line.
class JsonLinesFile {
  public:
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }
    // Appends the lines (each without its line end) in one write, or says why they could not
    // be stored.
    engine::Result<void> Append(const std::vector<std::string>& lines);
    // Whether the last append failed after one that went through (or as the first): a full
    // disk is to be reported once, not with every event.
    bool NewlyFailing() const { return newlyFailing_; }

  private:
    std::filesystem::path path_;
    bool failing_ = false;
    bool newlyFailing_ = false;
};

}  // namespace platform
