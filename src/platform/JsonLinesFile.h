#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A file of JSON lines that only grows. Each append reaches the disk before it returns, so a
// crash or kill afterwards loses nothing that was appended.
class JsonLinesFile {
  public:
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }
    // Appends the lines (each without its line end) in one write; false, with the reason in
    // `error`, when they could not be stored.
    bool Append(const std::vector<std::string>& lines, std::string& error) const;

  private:
    std::filesystem::path path_;
};

}  // namespace platform
