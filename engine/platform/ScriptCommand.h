#pragma once
#include <string>

namespace fe {

// One line of a runner script. Coordinates are design points, times are seconds.
enum class ScriptOp {
    Wait,          // seconds
    Tap,           // x y: press and release in one frame
    Press,         // x y
    Move,          // x y
    Release,       // x y
    Drag,          // x1 y1 x2 y2 seconds: press, glide frame by frame, release
    KeyBack,       // the back key
    Hint,          // asks the game for its hint, as the desktop's H key does
    AdvanceClock,  // seconds moved on the wall clock only
    Background,
    Foreground,
    Screenshot,  // name
    Dump,        // name
    Quit,
    Resize,      // w h: the window's new size in points (as the player drags its edge)
    Fullscreen,  // switches fullscreen on or off, as F11 does
    Minimise,
    Restore,
    Wheel,  // x y notches: the mouse wheel turned over x y (up positive)
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;  // 1-based line in the script, for messages
    // Double: a script's times reach days and billions of seconds, past a float's
    // whole-second precision.
    double args[5] = {0, 0, 0, 0, 0};
    std::string name;  // screenshot and dump file stem
    std::string text;  // the command as written, words joined by one space, for the events
};

}  // namespace fe
