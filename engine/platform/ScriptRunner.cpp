/*
 * Executes a list of parsed commands one after another, turning each into calls on the
 * application, the director, the touch dispatcher or the clock. run() is the loop, execute() maps
 * one command to its calls, and the commands that take time go through advance() or frame(), which
 * step the director. Nothing here waits on a timer of its own: game time moves by the amounts
 * handed to step(). Two flags carry state between commands: one ends the loop, the other remembers
 * a failed output for the exit status.
 */
#include "ScriptRunner.h"

#include "Application.h"
#include "Clock.h"
#include "Director.h"
#include "EventRecorder.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "Scene.h"
#include "SceneDump.h"
#include "TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fe {

ScriptRunner::ScriptRunner(Application& app, std::vector<ScriptCommand> commands,
                           std::string outputDir)
    : _app(app), _commands(std::move(commands)), _outputDir(std::move(outputDir)) {}

// Both stop conditions are tested before a command starts, so the one in progress finishes its
// case in execute() first. Stopping early does not change the status: only a failed screenshot or
// dump makes it 1.
int ScriptRunner::run() {
    for (const ScriptCommand& command : _commands) {
        if (_quit || _app.isQuitting()) break;
        // Each command in the events, so what follows it can be read against the script.
        EventRecorder::record("script", {{"line", command.line}, {"command", command.text}});
        execute(command);
        // Headless too: a Ctrl-C arrives as a quit event and must end the run.
        _app.pumpEvents();
    }
    return _outputFailed ? 1 : 0;
}

// Steps exactly one animation interval. Headless, nothing is presented and events are not pumped
// here; advance() and run() do that.
void ScriptRunner::frame() {
    Director& director = Director::getInstance();
    director.step(director.getAnimationInterval());
    if (!_app.options().headless) {
        _app.presentFrame();
        _app.pumpEvents();
    }
}

void ScriptRunner::advance(double seconds) {
    Director& director = Director::getInstance();
    if (_app.options().headless) {
        // In pieces of a second, so a Ctrl-C during a long wait is heard.
        while (seconds > 0 && !_app.isQuitting()) {
            // A wait of 2.5 seconds becomes steps of 1, 1 and 0.5; min() keeps the last piece from
            // overshooting.
            double piece = std::min(seconds, 1.0);
            director.step(piece);
            seconds -= piece;
            _app.pumpEvents();
        }
        return;
    }
    double interval = director.getAnimationInterval();
    // Repeated subtraction leaves rounding errors, so a remainder within a millionth of an
    // interval below a full one still counts as a frame. That may take seconds slightly below
    // zero, which the test after the loop ignores.
    while (seconds + interval * 1e-6 >= interval && !_app.isQuitting()) {
        frame();
        seconds -= interval;
    }
    // The rest, shorter than a frame, is stepped without being presented, so the total stays
    // exact: 0.6 seconds at an interval of 0.25 gives two frames and a step of 0.1.
    if (seconds > 0) director.step(seconds);
}

void ScriptRunner::execute(const ScriptCommand& c) {
    Director& director = Director::getInstance();
    TouchDispatcher* touches = director.getTouchDispatcher();
    // Built for every command, but it is a position only for those whose first two arguments are x
    // and y; unused arguments are 0.
    const Point at(float(c.args[0]), float(c.args[1]));
    switch (c.op) {
        case ScriptOp::Wait:
            advance(c.args[0]);
            break;
        case ScriptOp::Tap:
            touches->handleTouchBegan(0, at);
            // The frame between the two calls lets the game run once with the finger down.
            frame();
            touches->handleTouchEnded(0, at);
            break;
        case ScriptOp::Press:
            touches->handleTouchBegan(0, at);
            break;
        case ScriptOp::Move:
            touches->handleTouchMoved(0, at);
            break;
        case ScriptOp::Release:
            touches->handleTouchEnded(0, at);
            break;
        case ScriptOp::Drag: {
            const Point to(float(c.args[2]), float(c.args[3]));
            double interval = director.getAnimationInterval();
            // Rounds to the nearest whole frame, at least one, so a drag of 0 seconds still moves
            // and the division by frames below is valid. At an interval of 1/60, 0.5 seconds gives
            // 30 frames.
            int frames = std::max(1, static_cast<int>(std::lround(c.args[4] / interval)));
            touches->handleTouchBegan(0, at);
            for (int i = 1; i <= frames; ++i) {
                frame();
                // Counting from 1 makes the last fraction exactly 1: with 4 frames the moves are
                // at 0.25, 0.5, 0.75 and 1 of the way, each after its frame.
                float f = float(i) / float(frames);
                touches->handleTouchMoved(0, at + (to - at) * f);
            }
            touches->handleTouchEnded(0, to);
            break;
        }
        case ScriptOp::KeyBack:
            touches->handleBackKey();
            break;
        case ScriptOp::Hint:
            NotificationCenter::getInstance()->post(kHintRequestNotification);
            break;
        case ScriptOp::AdvanceClock:
            // A watched run without --start-time reads the system clock, which cannot be
            // moved: from here on the run keeps its own, moving with the frames.
            if (!Clock::isSet()) Clock::set(Clock::now());
            Clock::advance(c.args[0]);
            break;
        case ScriptOp::Background:
            _app.enterBackground();
            break;
        case ScriptOp::Foreground:
            _app.enterForeground();
            break;
        case ScriptOp::Screenshot: {
            std::string path = (std::filesystem::path(_outputDir) / (c.name + ".png")).string();
            bool ok = _app.saveScreenshot(path);
            // Or-ing keeps an earlier failure: a later success cannot clear it.
            _outputFailed |= !ok;
            EventRecorder::record("screenshot", {{"name", c.name}, {"file", path}, {"ok", ok}});
            break;
        }
        case ScriptOp::Dump: {
            std::string path = (std::filesystem::path(_outputDir) / (c.name + ".json")).string();
            std::error_code ec;
            // The error code only keeps this from throwing. If the folder is missing afterwards,
            // the stream fails to open and ok below becomes false.
            std::filesystem::create_directories(_outputDir, ec);
            std::ofstream out(path);
            // With the replace handler, text that is not valid UTF-8 is written with replacement
            // characters; the default handler would throw and end the run.
            out << dumpSceneTree(director.getRunningScene())
                       .dump(1, ' ', false, nlohmann::json::error_handler_t::replace)
                << '\n';
            bool ok = static_cast<bool>(out);
            if (!ok) log("Dump: cannot write '%s'", path.c_str());
            _outputFailed |= !ok;
            EventRecorder::record("dump", {{"name", c.name}, {"file", path}, {"ok", ok}});
            break;
        }
        case ScriptOp::Quit:
            // Only sets the flag; run() sees it before the next command.
            _quit = true;
            break;
        case ScriptOp::Resize:
            // The casts drop any fraction, so 800.6 becomes 800. The parser's limits of 64 to 8192
            // keep both values well inside int's range.
            _app.resizeWindow(int(c.args[0]), int(c.args[1]));
            break;
        case ScriptOp::Fullscreen:
            _app.toggleFullscreen();
            break;
        case ScriptOp::Minimise:
            _app.minimiseWindow();
            break;
        case ScriptOp::Restore:
            _app.restoreWindow();
            break;
        case ScriptOp::Wheel:
            _app.turnWheel(at, float(c.args[2]));
            break;
    }
}

}  // namespace fe
