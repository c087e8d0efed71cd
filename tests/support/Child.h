#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

}  // namespace testing_support
