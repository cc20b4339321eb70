#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// What a shell command line printed (stdout and stderr together) and its exit status.
struct ShellOutcome {
    int status = -1;
    std::string output;
};

inline ShellOutcome runShell(const std::string& line) {
    ShellOutcome o;
    FILE* pipe = popen(("(" + line + ") 2>&1").c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.output.append(buffer, n);
    int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}
