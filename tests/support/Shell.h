#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

// What a shell command printed and how it ended.
struct ProgramRun {
    int exitCode = -1;   // -1 when it did not end by itself
    std::string output;  // whatever the command sends to its standard output
};

// Runs `command` through the shell and waits for it to end.
inline ProgramRun RunShell(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
