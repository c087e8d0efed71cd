#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/world/Prefs.h"

namespace platform {

// The player's data folder: preferences, the log and the analytics files. Opening it makes it
// (mode 0700, for nobody else to read) and takes its lock, so that one game at a time writes
// there. A folder that cannot be written, or one another running game holds, is not used at
// all: the game then keeps preferences in memory, writes no files and says once, on stderr and
// on screen, that progress will not be kept. Playing on beats refusing to start: the player
// can still play, and the other game's data is not touched.
class DataFolder {
  public:
    static DataFolder Open(const std::filesystem::path& dir);
    ~DataFolder();
    DataFolder(DataFolder&& other) noexcept;
    DataFolder& operator=(DataFolder&&) = delete;
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return dir_; }
    bool Writable() const { return lock_ >= 0; }
    // Why progress will not be kept; empty when the folder is in use.
    const std::string& Notice() const { return notice_; }

    // Starts the log file and the local analytics sinks in the folder, and opens the stored
    // preferences (a broken file is moved aside, see engine::OpenPrefsFile); in memory and
    // without files when the folder is not writable.
    std::unique_ptr<engine::PrefsBackend> Use();
    // At the end of the session: writes out the events still buffered.
    void Close();

    static constexpr const char* kLockFile = "islands.lock";
    static constexpr const char* kPrefsFile = "prefs.db";
    static constexpr const char* kLogFile = "islands.log";

  private:
    explicit DataFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

    std::filesystem::path dir_;
    int lock_ = -1;
    std::string notice_;
};

}  // namespace platform
