/*
 * Writes input as script commands with waits between them. Both record and finish go through
 * waitUntil, which keeps the time already written out, and both do nothing without an open file.
 */
#include "InputRecorder.h"

#include "Log.h"

#include <cinttypes>
#include <cmath>

namespace fe {

InputRecorder::InputRecorder(const std::string& path, uint64_t seed, double startTime,
                             int windowWidth, int windowHeight) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        log("Record: cannot write '%s'", path.c_str());
        return;
    }
    std::fprintf(_file,
                 "# A play recorded by fondelia --record; replay it with\n"
                 "#   fondelia --headless --script THIS_FILE --events OUT\n"
                 "seed %" PRIu64 "\nstart-time %.3f\nwindow %d %d\n",
                 seed, startTime, windowWidth, windowHeight);
    std::fflush(_file);
}

InputRecorder::~InputRecorder() {
    if (_file) std::fclose(_file);
}

void InputRecorder::waitUntil(double now) {
    // Whole milliseconds, finer than a frame; the rounding is carried, not lost.
    const double millis = std::floor((now - _last) * 1000);
    if (millis >= 1) {
        std::fprintf(_file, "wait %.3f\n", millis / 1000);
        _last += millis / 1000;
    }
}

void InputRecorder::record(const std::string& command, double now) {
    if (!_file) return;
    waitUntil(now);
    std::fprintf(_file, "%s\n", command.c_str());
    std::fflush(_file);
}

void InputRecorder::finish(double now) {
    if (!_file) return;
    waitUntil(now);
    std::fputs("quit\n", _file);
    std::fclose(_file);
    // Makes later calls do nothing and keeps the destructor from closing the file twice.
    _file = nullptr;
}

}  // namespace fe
