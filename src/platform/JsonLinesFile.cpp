#include "platform/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "engine/base/AppendFile.h"

namespace platform {

namespace {

// A new file's name is only safe once its folder is flushed too.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path dir =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path{"."};
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

engine::Result<void> JsonLinesFile::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) return engine::Result<void>::Success();
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // Opened for each append, as the file may have been moved or removed in between.
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    engine::AppendFile file;
    engine::Result<void> done = file.Open(path_);
    if (done && !existed) SyncFolder(path_);
    if (done) done = file.Append(text);
    if (done) done = file.Sync();
    newlyFailing_ = !done && !failing_;
    failing_ = !done;
    return done;
}

}  // namespace platform
