#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace fe {

namespace {
struct LogState {
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool toStderr = true;
};
LogState& state() {
    // Never destroyed: the settings store writes its last values (and may log) while the
    // process's statics are being torn down.
    static auto* s = new LogState;
    return *s;
}
}  // namespace

void log(const char* format, ...) {
    char stackBuf[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n') line.pop_back();

    auto& s = state();
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    // A sink may add or remove sinks; walk a copy.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

int addLogSink(LogSink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    state().sinks.erase(id);
}

void setLogToStderr(bool enabled) {
    state().toStderr = enabled;
}

void assertFailed(const char* message) {
    log("Assert failed: %s", message ? message : "");
}

}  // namespace fe
