#pragma once
#include "ApplicationDelegate.h"
#include "DesignViewport.h"
#include "LaunchOptions.h"
#include "SdlDisplay.h"
#include "WheelDrag.h"
#include "WindowPlacement.h"

#include <algorithm>
#include <memory>
#include <string>

namespace fe {

class ScreenRenderer;
class EventLog;
class InputRecorder;
class LetterboxRenderer;
class LogFile;

// The program around the game on SDL2: a portrait window (or, headless, SDL's offscreen
// video on Mesa's OpenGL), the frame loop at the director's interval, the launch,
// background and foreground events, input as engine touches in design points (one
// finger at a time; Escape and the Android back button are the back key) and quitting.
// With --script the scripted runner drives it instead of the player.
//
// The window is resizable and shows the design area letterboxed at its own shape; F11
// and Alt+Enter switch fullscreen; its place, size and fullscreen are kept in the data
// folder and come back at the next start. A minimised or hidden window is the phone's
// background: no frames, no music, the loop asleep until an event or a reminder is due.
// The mouse wheel and the touchpad drag what a finger would (WheelDrag). With --record
// the player's input is written as a script (InputRecorder).
class Application {
public:
    Application(ApplicationDelegate& delegate, const LaunchOptions& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* getInstance();

    // Opens the display, launches the game and runs until it quits. Returns the exit
    // status: 0, 1 when no display, the launch failed or a script's screenshot or dump
    // could not be written, 2 for a bad script.
    int run();
    // Ends the frame loop after the current frame; run() returns at least `status`.
    void quit(int status = 0) {
        _quitting = true;
        _quitStatus = std::max(_quitStatus, status);
    }
    // A quit event, or the game asking the director to end.
    bool isQuitting() const;

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _background; }

    // Draws the running scene afresh and writes it as a PNG; false, logged, when it
    // cannot.
    bool saveScreenshot(const std::string& path);
    // Handles the window's pending events; the scripted runner calls it between frames.
    void pumpEvents();
    // Shows the frame just drawn (window only) and waits out the rest of the frame
    // when the display gives no vertical sync.
    void presentFrame();

    const LaunchOptions& options() const { return _options; }
    SdlDisplay& display() { return _display; }
    ScreenRenderer* renderer() const { return _renderer; }
    const DesignViewport& viewport() const { return _viewport; }

    // What the player does to the window, for the scripted runner. Resizing and
    // fullscreen wait for the window to take its new size; where no window manager
    // minimises (a bare X server) the window is hidden instead, which is the same to the
    // game.
    void resizeWindow(int width, int height);
    void toggleFullscreen();
    bool isFullscreen() const;
    void minimiseWindow();
    void restoreWindow();
    // A turn of the mouse wheel over a design point.
    void turnWheel(Point design, float notches);

private:
    bool setUp();
    void tearDown();
    void handleEvent(const SDL_Event& event);
    void touch(int phase, Point pixel, int64_t finger);
    void resized();
    int runLoop();
    int runHeadless();
    bool openWindow();
    void placeWindow(const WindowPlacement& wanted, bool remembered);
    void keepWindowedPlacement();
    void saveWindowPlacement();
    // Handles events until the window reports its new state, or a moment has passed.
    void settleWindow();
    // Puts the window itself (not a window manager's frame around it) at a screen point,
    // and waits for it to settle there.
    void moveWindow(int x, int y);
    void windowEvent(const char* what);
    void record(const std::string& command);
    double secondsSinceStart() const;

    ApplicationDelegate& _delegate;
    LaunchOptions _options;
    SdlDisplay _display;
    ScreenRenderer* _renderer = nullptr;      // owned by the director, inside the letterbox
    LetterboxRenderer* _letterbox = nullptr;  // owned by the director
    DesignViewport _viewport;
    std::unique_ptr<EventLog> _events;
    std::unique_ptr<LogFile> _logFile;
    std::unique_ptr<InputRecorder> _recorder;
    WheelDrag _wheel;
    // The window as it is when not fullscreen, to be kept for the next start.
    WindowPlacement _placement;
    bool _keepsPlacement = false;
    uint64_t _startCounter = 0;
    std::string _scratchDataDir;  // a scripted run's own data folder, removed at its end
    bool _started = false;
    bool _quitting = false;
    int _quitStatus = 0;
    bool _background = false;
    bool _vsync = false;
    int64_t _finger = -1;  // the finger (or mouse, -2) that owns the one touch
    uint64_t _lastPresent = 0;
};

}  // namespace fe
