#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/SqlitePrefs.h"
#include "platform/Analytics.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Makes the missing folders of the path, each 0700 whatever the umask; folders that exist are
// left as they are (the path may well run through the player's home).
engine::Result<void> MakeFolders(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return engine::Result<void>::Success();
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir) {
        if (engine::Result<void> made = MakeFolders(parent); !made) return made;
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return engine::Result<void>::Failure(std::strerror(errno));
    ::chmod(dir.c_str(), 0700);
    return engine::Result<void>::Success();
}

// A file made and removed again: the one sure test, also for a user whom permissions do not
// stop, that the folder takes files.
engine::Result<void> TakesFiles(const fs::path& dir) {
    const fs::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return engine::Result<void>::Failure(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return engine::Result<void>::Success();
}

class DroppedEvents final : public EventAnalytics {
  public:
    void ReportEvent(const std::string&, const EventParams&) override {}
    void SendBuffer() override {}
};
class DroppedCustomEvents final : public CustomEvents {
  public:
    void CustomEvent(const std::string&, const EventParams&) override {}
};

}  // namespace

DataFolder DataFolder::Open(const fs::path& dir) {
    DataFolder folder{dir};
    const std::string kept = ": progress will not be kept in this session";
    engine::Result<void> usable = MakeFolders(dir);
    if (usable) usable = TakesFiles(dir);
    if (!usable) {
        folder.notice_ = "The data folder " + dir.string() + " cannot be written (" +
                         usable.Error() + ")" + kept;
        return folder;
    }
    const fs::path lock = dir / kLockFile;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        folder.notice_ = "The lock file " + lock.string() + " cannot be opened (" +
                         std::strerror(errno) + ")" + kept;
        return folder;
    }
    // Held until this process ends, however it ends: the system lets go of it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        folder.notice_ = e == EWOULDBLOCK
                             ? "Another game of Islands is running on " + dir.string() + kept
                             : "The data folder " + dir.string() + " cannot be locked (" +
                                   std::strerror(e) + ")" + kept;
        return folder;
    }
    folder.lock_ = fd;
    return folder;
}

DataFolder::~DataFolder() {
    if (lock_ >= 0) ::close(lock_);
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : dir_(std::move(other.dir_)),
      lock_(std::exchange(other.lock_, -1)),
      notice_(std::move(other.notice_)) {}

std::unique_ptr<engine::PrefsBackend> DataFolder::Use() {
    if (!Writable()) {
        // Nothing is written, and nothing piles up in memory either.
        Analytics::SetEvents(std::make_unique<DroppedEvents>());
        Analytics::SetCustom(std::make_unique<DroppedCustomEvents>());
        return std::make_unique<engine::MemoryPrefs>();
    }
    if (const engine::Result<void> log = engine::Log::AddFile((dir_ / kLogFile).string()); !log)
        engine::Log::Error("log: " + log.Error() + "; the log goes to the console only");
    Analytics::UseLocalSinks(dir_);
    return engine::OpenPrefsFile(dir_ / kPrefsFile);
}

void DataFolder::Close() {
    Analytics::Events().SendBuffer();
}

}  // namespace platform
