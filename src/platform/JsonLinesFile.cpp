/*
 * Appends lines to a file and flushes them to the disk before reporting success. Append joins the
 * lines into one text, writes it through WriteAll, flushes the file and, for a new file, its
 * folder.
 */
#include "platform/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

// Reads errno, so it must be called straight after the failed call, before close or another call
// can change it.
std::string Reason(const char* what, const std::filesystem::path& path) {
    return std::string{what} + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take only part of the text: if 60 of 100 bytes go out, the next round sends
        // the other 40. EINTR means that a signal interrupted the call, so it is tried again.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool JsonLinesFile::Append(const std::vector<std::string>& lines, std::string& error) const {
    if (lines.empty()) return true;
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    std::error_code ec;
    // Must be asked before open, because O_CREAT would make the answer true every time.
    const bool existed = std::filesystem::exists(path_, ec);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot open", path_);
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) error = Reason("cannot write", path_);
    if (ok && ::fsync(fd) != 0) {
        error = Reason("cannot flush", path_);
        ok = false;
    }
    ::close(fd);
    // A new file's name is only safe once its folder is flushed too.
    if (ok && !existed) {
        const std::filesystem::path dir =
            path_.has_parent_path() ? path_.parent_path() : std::filesystem::path{"."};
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return ok;
}

}  // namespace platform
