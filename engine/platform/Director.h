#pragma once
#include "Geometry.h"
#include "RefPtr.h"

#include <functional>
#include <memory>

namespace fe {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

// How the design resolution maps onto the frame (the window or screen).
enum class ResolutionPolicy {
    // The design width is kept; the height follows the frame's aspect ratio.
    FixedWidth,
    // The design height is kept; the width follows the frame's aspect ratio.
    FixedHeight,
    // Both are kept; the picture stretches.
    ExactFit,
};

// Drives the frame loop: the running scene, the scheduler (which runs the action
// manager), touch dispatch and the renderer. One process-wide instance.
//
// One frame (stepFrame) is: scheduler update, a pending scene switch, the visit with the
// renderer (unless frame drawing is off), the main-thread queue, a flush of the settings
// store when it changed, and the autorelease pool.
class Director {
public:
    static Director& getInstance();

    // Starts the first scene at once.
    void runWithScene(Scene* scene);
    // Switches at the next frame, after that frame's update; the old scene leaves the
    // stage with cleanup.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }

    // Window size in pixels; the window layer sets it (default 640 × 1136).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height,
                                 ResolutionPolicy policy = ResolutionPolicy::FixedWidth);
    // The design-point size of the whole screen.
    const Size& getWinSize() const { return _winSize; }
    Size getVisibleSize() const { return _winSize; }
    Point getVisibleOrigin() const { return Point(); }
    // Window pixels per design point, horizontally and vertically.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // A window pixel position (y down) in design points (y up).
    Point convertToGL(Point windowPixel) const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    // The frame loop runs only while animating; the window layer checks isAnimating().
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // While paused, frames still draw but the scheduler (timers, actions) stands still.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // The game asks to end (its exit button): the frame loop stops at once and the window
    // layer closes the application when it sees isEndRequested().
    void end();
    bool isEndRequested() const { return _endRequested; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher.get(); }
    // The headless recording renderer unless the window layer installs another.
    Renderer* getRenderer() const { return _renderer.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    // Off, frames skip the visit with the renderer and nothing else: timers, actions,
    // particles, touches and the store run as when drawn. A headless run draws only what
    // it looks at (a screenshot visits the scene itself). On by default and after reset().
    void setDrawingFrames(bool drawing) { _drawingFrames = drawing; }
    bool isDrawingFrames() const { return _drawingFrames; }
    // Runs at the start of every frame, ahead of its update, where a player's input arrives
    // from the window: a bot's touches come in here. One at a time; an empty function
    // (and reset()) removes it.
    void setInputHook(std::function<void()> hook) { _inputHook = std::move(hook); }
    // Headless, virtual time must not outrun work that finishes in wall time (an HTTP
    // answer): while the probe says such work is still on its way, the frame waits for it
    // before it runs the main-thread queue (a minute at most), so the answer lands in the
    // frame that asked, however fast the frames run. Empty (and after reset()): no wait.
    void setPendingWorkProbe(std::function<bool()> probe) { _pendingWork = std::move(probe); }
    // Frames that visited the scene with the renderer since the start or reset().
    uint64_t getDrawnFrames() const { return _drawnFrames; }

    // One frame with the wall-clock time since the previous one (the window loop).
    void drawScene();
    // One frame of the given length in virtual time.
    void stepFrame(float dt);
    // Whole frames of the animation interval covering `seconds` of virtual time; a
    // remainder shorter than a frame carries over to the next call. A set fe::Clock
    // moves with every frame. With the animation stopped (app in the background) no
    // frame runs, but the virtual time and a set clock still move by `seconds`.
    void step(double seconds);

    uint64_t getTotalFrames() const { return _totalFrames; }
    // Virtual seconds so far: the frames' and those stepped while no frame ran.
    double getVirtualTime() const { return _virtualTime; }
    // The dt of the frame in progress or the last one.
    float getDeltaTime() const { return _deltaTime; }

    // Tears the scene down for the next test: the running and next scene leave the stage
    // with cleanup, every timer, action, touch handler and pending touch goes, counters
    // and the frame loop go back to their start. The design resolution stays.
    void reset();

private:
    Director();
    void switchToNextScene();
    void installActionManager();
    void updateWinSize();

    RefPtr<Scene> _runningScene, _nextScene;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<TouchDispatcher> _touchDispatcher;
    std::unique_ptr<Renderer> _renderer;
    std::function<void()> _inputHook;
    std::function<bool()> _pendingWork;

    Size _frameSize{640, 1136};
    Size _designSize{640, 1136};
    ResolutionPolicy _policy = ResolutionPolicy::FixedWidth;
    Size _winSize{640, 1136};
    float _scaleX = 1, _scaleY = 1;

    double _animationInterval = 1.0 / 60;
    bool _animating = true;
    bool _paused = false;
    bool _endRequested = false;
    bool _drawingFrames = true;
    uint64_t _totalFrames = 0;
    uint64_t _drawnFrames = 0;
    double _virtualTime = 0;
    double _stepCarry = 0;
    float _deltaTime = 0;
    double _lastFrameWall = -1;
};

}  // namespace fe
