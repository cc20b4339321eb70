#pragma once
// Runs a shell command line for the tests that start the desktop program.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs a shell command line, stderr with stdout.
inline Outcome runCommand(const std::string& line) {
    std::string command = "(" + line + ") 2>&1";
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.output.append(buffer, n);
    int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}
