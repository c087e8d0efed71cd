#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace testing_support {

// Runs `body` in a forked child, its output thrown away, and gives its exit code (-signal
// when a signal ended it). For what a test cannot undo in its own process: a file-size limit,
// a kill, a log file added to the process's logger.
inline int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1000;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A writer in a forked child that tells the parent of each finished write by its number on a
// pipe, for a test that kills it at some moment and then checks that every acknowledged write
// is still there.
class KilledWriter {
  public:
    // `write` loops for ever, calling `acknowledge(n)` after write n is done.
    explicit KilledWriter(
        const std::function<void(const std::function<void(int)>& acknowledge)>& write) {
        int fds[2];
        if (pipe(fds) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(fds[0]);
            write([fd = fds[1]](int n) {
                if (::write(fd, &n, sizeof n) != sizeof n) _exit(1);
            });
            _exit(1);
        }
        close(fds[1]);
        acks_ = fds[0];
    }
    ~KilledWriter() {
        if (child_ > 0) Kill();
        if (acks_ >= 0) close(acks_);
    }
    KilledWriter(const KilledWriter&) = delete;
    KilledWriter& operator=(const KilledWriter&) = delete;

    bool Started() const { return child_ > 0 && acks_ >= 0; }
    // Reads acknowledgements until `count` have come; false when the writer stopped first.
    bool WaitFor(size_t count) {
        while (acknowledged_.size() < count)
            if (!ReadOne()) return false;
        return true;
    }
    // Kills the writer and reads what it acknowledged before it died; true when the kill
    // ended it (it had not stopped by itself).
    bool Kill() {
        if (child_ <= 0) return false;
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        while (ReadOne()) {
        }
        return WIFSIGNALED(status);
    }
    // Every number acknowledged, in order.
    const std::vector<int>& Acknowledged() const { return acknowledged_; }
    int Last() const { return acknowledged_.empty() ? 0 : acknowledged_.back(); }

  private:
    bool ReadOne() {
        int n = 0;
        if (acks_ < 0 || read(acks_, &n, sizeof n) != sizeof n) return false;
        acknowledged_.push_back(n);
        return true;
    }
    pid_t child_ = -1;
    int acks_ = -1;
    std::vector<int> acknowledged_;
};

}  // namespace testing_support
