#pragma once
#include <functional>
#include <string>

namespace fe {

// The one diagnostic channel: printf-style, one line a call, to stderr and to every sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A sink sees each finished line without its newline (the runner's event file, tests).
using LogSink = std::function<void(const std::string& line)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Mutes stderr (tests that provoke many errors); sinks still see every line.
void setLogToStderr(bool enabled);

// Logs "Assert failed: <message>" and lets the program go on.
void assertFailed(const char* message);

}  // namespace fe

// A programming error is logged, never thrown; execution continues after it.
#define FE_ASSERT(cond, msg)                  \
    do {                                      \
        if (!(cond)) ::fe::assertFailed(msg); \
    } while (0)
