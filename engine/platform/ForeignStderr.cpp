/*
 * Swaps the process's stderr for a temporary file while the work runs, then sorts what was caught.
 * Lines matching those seen by a log sink are printed to the terminal, and the rest go to the log
 * under the source's name. If the swap cannot be made, the work still runs with stderr as it was.
 */
#include "ForeignStderr.h"

#include "Log.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fe {

void ForeignStderr::routeToLog(const char* source, const std::function<void()>& work) {
    // Text buffered earlier must leave before the descriptor changes, or it would land in the
    // file.
    std::fflush(stderr);
    std::FILE* held = std::tmpfile();
    int terminal = held ? dup(STDERR_FILENO) : -1;
    if (terminal < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
        if (terminal >= 0) close(terminal);
        if (held) std::fclose(held);
        work();
        return;
    }
    std::vector<std::string> ours;
    int sink = addLogSink([&ours](const std::string& line) { ours.push_back(line); });
    work();
    removeLogSink(sink);
    std::fflush(stderr);
    dup2(terminal, STDERR_FILENO);
    close(terminal);

    std::vector<std::string> foreign;
    std::rewind(held);
    size_t next = 0;
    std::string line;
    auto take = [&] {
        // Our own lines went to the sinks already; only the terminal missed them. A
        // foreign line left without its newline runs on into ours.
        if (next < ours.size() && line.size() >= ours[next].size() &&
            line.compare(line.size() - ours[next].size(), std::string::npos, ours[next]) == 0) {
            // If "warn" lacks its newline and our line is "Audio off", the file holds "warnAudio
            // off": the tail is printed and "warn" kept as foreign.
            line.resize(line.size() - ours[next].size());
            std::fprintf(stderr, "%s\n", ours[next++].c_str());
        }
        if (!line.empty()) foreign.push_back(line);
        line.clear();
    };
    for (int c; (c = std::fgetc(held)) != EOF;) {
        if (c == '\n')
            take();
        else
            line += static_cast<char>(c);
    }
    take();
    std::fclose(held);
    if (foreign.empty()) return;
    setLogToStderr(false);
    for (const std::string& f : foreign) log("%s: %s", source, f.c_str());
    setLogToStderr(true);
}

}  // namespace fe
