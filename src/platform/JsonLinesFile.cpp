#include "platform/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "engine/AppendFile.h"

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

bool JsonLinesFile::Append(const std::vector<std::string>& lines, std::string& error) {
    if (lines.empty()) return true;
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // Opened for each append, as the file may have been moved or removed in between.
    std::string why;
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    engine::AppendFile file;
    bool ok = file.Open(path_, why);
    if (ok && !existed) SyncFolder(path_);
    ok = ok && file.Append(text, why) && file.Sync(why);
    if (ok) {
        failing_ = false;
        return true;
    }
    if (!failing_) error = why;
    failing_ = true;
    return false;
}

}  // namespace platform
