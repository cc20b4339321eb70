#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace fe {

// Writes what a player does in the window as a runner script, so the play can be
// replayed headless: the seed, the start time and the window's shape first, then each
// touch, wheel turn, back key and trip to the background in design points, with the
// seconds between them as waits. Every line reaches the file at once, so a crash keeps
// the play up to it.
class InputRecorder {
public:
    // Logs and stays closed when the file cannot be written.
    InputRecorder(const std::string& path, uint64_t seed, double startTime, int windowWidth,
                  int windowHeight);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool isOpen() const { return _file != nullptr; }
    // One command as the script reads it, after a wait for the time since the last one.
    // `now` is in seconds since the game started, on a steady clock.
    void record(const std::string& command, double now);
    // Ends the script with the time since the last command and "quit".
    void finish(double now);

private:
    void waitUntil(double now);

    std::FILE* _file = nullptr;
    double _last = 0;
};

}  // namespace fe
