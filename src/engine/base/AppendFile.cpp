/*
 * Writes files of lines through a POSIX descriptor that the object owns, with -1 meaning closed.
 * Open has to succeed before Append; it trims a torn tail, and Append cuts back a partial write,
 * so that the next text starts on a fresh line. Failures come back as Result values naming the
 * file. ReadWholeLines needs no open object and applies the same whole-line rule to reading.
 */
#include "engine/base/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace engine {

namespace {

std::string Reason(const char* what, const std::filesystem::path& path, int error) {
    return std::string{what} + " " + path.string() + ": " + std::strerror(error);
}

// The size of the file up to and with its last line end.
off_t WholeLinesEnd(int fd, off_t size) {
    char chunk[4096];
    off_t end = size;
    while (end > 0) {
        // Reads backwards from the end, so usually only the tail is touched: for 10000 bytes the
        // first chunk covers 5904 to 10000.
        const off_t start = end > static_cast<off_t>(sizeof chunk) ? end - sizeof chunk : 0;
        const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - start), start);
        if (n != end - start) return size;  // unreadable: leave it be
        // A line end at index 9 of that chunk is found with i = 10 and gives 5914, the offset just
        // past it.
        for (ssize_t i = n; i > 0; --i)
            if (chunk[i - 1] == '\n') return start + i;
        end = start;
    }
    // Without any line end the whole file is one torn line, and Open cuts it to nothing.
    return 0;
}

}  // namespace

AppendFile::~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

Result<void> AppendFile::Open(const std::filesystem::path& path) {
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    // Non-blocking only so that a pipe put in its place cannot hang the game at the open.
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                 0600);
    if (fd_ < 0) {
        const int e = errno;
        return Result<void>::Failure(e == ELOOP ? path.string() +
                                                      " is a symbolic link, which is not followed"
                                                : Reason("cannot open", path, e));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return Result<void>::Failure(path.string() + " is not a regular file");
    }
    if (st.st_size > 0) {
        const off_t end = WholeLinesEnd(fd_, st.st_size);
        if (end != st.st_size && ::ftruncate(fd_, end) != 0) {
            const int e = errno;
            ::close(fd_);
            fd_ = -1;
            return Result<void>::Failure(Reason("cannot cut the torn last line of", path, e));
        }
    }
    return Result<void>::Success();
}

Result<void> AppendFile::Append(const std::string& text) {
    if (fd_ < 0) {
        return Result<void>::Failure(path_.string() + " is not open");
    }
    struct stat st {};
    // An unknown size becomes -1, which turns off the cut-back below.
    const off_t before = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<size_t>(n);
            continue;
        }
        // A signal arrived before any byte was written, so the same write is tried again.
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so it is reported as a full disk.
        const int e = n < 0 ? errno : ENOSPC;
        // Half a line would glue the next one onto it: back to where this append began.
        if (before >= 0 && p != text.data()) (void)::ftruncate(fd_, before);
        return Result<void>::Failure(Reason("cannot write", path_, e));
    }
    return Result<void>::Success();
}

Result<void> AppendFile::Sync() {
    // With no file open there is nothing to flush, which counts as success.
    if (fd_ >= 0 && ::fdatasync(fd_) != 0) {
        return Result<void>::Failure(Reason("cannot flush", path_, errno));
    }
    return Result<void>::Success();
}

std::vector<std::string> ReadWholeLines(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Here getline ran out of data before a line end. For "a", line end, "b" only "a" is kept;
        // a file that ends with a line end stops in the loop condition instead.
        if (in.eof()) break;  // no line end after it: torn
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace engine
