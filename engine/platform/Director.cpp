/*
 * Runs the game frame by frame, either from wall time through drawScene or in fixed virtual steps
 * through step; both end in stepFrame. A frame moves the clocks, takes input, updates the
 * scheduler, changes scene if asked, draws, and then delivers queued work and releases temporary
 * objects. Scene changes are only noted when requested and carried out at one point in the frame,
 * except for the first scene, which enters at once. Frame size, design size and policy meet in
 * updateWinSize, which keeps scale, window size and the renderer's view rectangle in agreement.
 */
#include "Director.h"

#include "Action.h"
#include "ActionManager.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "Log.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "Scheduler.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#if __has_include("MainThreadQueue.h")
#include "MainThreadQueue.h"
#define FE_HAS_MAIN_THREAD_QUEUE 1
#endif

#include <algorithm>
#include <chrono>
#include <thread>

namespace fe {

namespace {
// Frames longer than this (a debugger stop, the app coming back) count as one normal frame.
constexpr double kLongestFrame = 0.25;

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _touchDispatcher(std::make_unique<TouchDispatcher>()),
      _renderer(std::make_unique<RecordingRenderer>()) {
    installActionManager();
    updateWinSize();
}

void Director::installActionManager() {
    // Ahead of every node's update and timer, so what they read in a frame is where that
    // frame's animations have put the nodes, and an action they run waits for the next frame.
    ActionManager* actions = _actionManager.get();
    // The raw pointer is good for as long as the director, which owns both the scheduler and the
    // action manager. The last argument and the priority keep this registration apart from those
    // of nodes.
    _scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, this,
                               Scheduler::kPrioritySystem, false);
}

void Director::runWithScene(Scene* scene) {
    FE_ASSERT(scene, "Director::runWithScene: null scene");
    if (!scene) return;
    FE_ASSERT(!_runningScene, "Director::runWithScene: a scene is already running");
    if (_runningScene) return;
    // Stored before onEnter, so code run while the scene enters already finds it through
    // getRunningScene.
    _runningScene = scene;
    scene->onEnter();
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    FE_ASSERT(scene, "Director::replaceScene: null scene");
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // Only remembered here, because the caller may be a callback of the scene that is about to
    // leave. A second call before the switch replaces the first.
    _nextScene = scene;
}

void Director::switchToNextScene() {
    if (!_nextScene) return;
    // Taken out of the member first, so a replaceScene made from onExit, cleanup or onEnter is
    // kept for the following frame instead of being overwritten.
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene = nullptr;
    if (_runningScene == next) return;
    if (_runningScene) {
        // The old scene leaves completely before the new one enters, and is still the running
        // scene while it does so.
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene = next;
    next->onEnter();
}

void Director::setFrameSize(float width, float height) {
    FE_ASSERT(width > 0 && height > 0, "Director::setFrameSize: empty frame");
    if (width <= 0 || height <= 0) return;
    _frameSize = Size(width, height);
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    FE_ASSERT(width > 0 && height > 0, "Director::setDesignResolutionSize: empty size");
    if (width <= 0 || height <= 0) return;
    _designSize = Size(width, height);
    _policy = policy;
    updateWinSize();
}

void Director::updateWinSize() {
    switch (_policy) {
        case ResolutionPolicy::FixedWidth:
            // With the design 640 by 1136 and a frame of 1280 by 1600, the scale is 2 and the
            // window size 640 by 800.
            _scaleX = _scaleY = _frameSize.width / _designSize.width;
            _winSize = Size(_designSize.width, _frameSize.height / _scaleY);
            break;
        case ResolutionPolicy::FixedHeight:
            _scaleX = _scaleY = _frameSize.height / _designSize.height;
            _winSize = Size(_frameSize.width / _scaleX, _designSize.height);
            break;
        case ResolutionPolicy::ExactFit:
            _scaleX = _frameSize.width / _designSize.width;
            _scaleY = _frameSize.height / _designSize.height;
            _winSize = _designSize;
            break;
    }
    if (_renderer) _renderer->setViewRect(Rect(getVisibleOrigin(), getVisibleSize()));
}

Point Director::convertToGL(Point windowPixel) const {
    // Flips y in pixels before scaling. In a 1280 by 1600 frame at scale 2, pixel (200, 400)
    // becomes point (100, 600).
    return Point(windowPixel.x / _scaleX, (_frameSize.height - windowPixel.y) / _scaleY);
}

void Director::setAnimationInterval(double seconds) {
    FE_ASSERT(seconds > 0, "Director::setAnimationInterval: interval must be positive");
    if (seconds > 0) _animationInterval = seconds;
}

void Director::end() {
    // Stays set until reset, and makes startAnimation do nothing in the meantime.
    _endRequested = true;
    stopAnimation();
}

void Director::startAnimation() {
    // Coming back to the foreground does not undo an asked-for end.
    if (_endRequested) return;
    _animating = true;
    // The time away is not one long frame.
    _lastFrameWall = -1;
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    FE_ASSERT(renderer != nullptr, "Director::setRenderer: null renderer");
    if (!renderer) return;
    _renderer = std::move(renderer);
    // A new renderer has missed every earlier size change, so it gets the current view at once.
    _renderer->setViewRect(Rect(getVisibleOrigin(), getVisibleSize()));
}

void Director::drawScene() {
    double now = wallSeconds();
    // A negative last time marks the first frame after a start or reset, which counts as one
    // normal interval.
    double dt = _lastFrameWall < 0 ? _animationInterval : now - _lastFrameWall;
    if (dt < 0 || dt > kLongestFrame) dt = _animationInterval;
    _lastFrameWall = now;
    stepFrame(static_cast<float>(dt));
}

void Director::stepFrame(float dt) {
    if (dt < 0) dt = 0;
    _deltaTime = dt;
    ++_totalFrames;
    _virtualTime += dt;
    if (Clock::isSet()) Clock::advance(dt);

    if (_inputHook) {
        // A copy: the hook may remove itself.
        std::function<void()> hook = _inputHook;
        hook();
    }
    // Pausing holds back only the scheduler; frame count, virtual time and the input hook have
    // already moved on above.
    if (!_paused) _scheduler->update(dt);
    // After the update, so no scene is torn down from inside its own timer, and before the visit,
    // so the new scene is drawn in this same frame.
    switchToNextScene();

    if (_runningScene && _drawingFrames) {
        ++_drawnFrames;
        _renderer->beginFrame();
        _runningScene->visit(*_renderer, AffineTransform::identity(), false);
        _renderer->endFrame();
    }

    if (_pendingWork) {
        // Measured on the steady clock, since virtual time stands still while the frame waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (_pendingWork() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
#ifdef FE_HAS_MAIN_THREAD_QUEUE
    MainThreadQueue::drain();
#endif
    // Flushing each changed frame means a crash loses at most one frame of settings.
    if (UserDefault::getInstance().isDirty()) UserDefault::getInstance().flush();
    // Last in the frame, so objects autoreleased by anything above stay usable until the frame is
    // over.
    AutoreleasePool::current().drain();
}

void Director::step(double seconds) {
    if (seconds <= 0) return;
    if (!_animating) {
        // Time passes in the background too: events after it must not seem to happen
        // at the moment the game left.
        _virtualTime += seconds;
        if (Clock::isSet()) Clock::advance(seconds);
        return;
    }
    // With an interval of 1/60, step(0.04) runs two frames and carries about 0.0067 seconds to the
    // next call.
    _stepCarry += seconds;
    // A hair of slack so that 1.0 / (1.0 / 60) frames make 60, not 59.
    const double slack = _animationInterval * 1e-6;
    // The animating flag is read again each round because a frame may itself call end or
    // stopAnimation.
    while (_stepCarry + slack >= _animationInterval && _animating) {
        _stepCarry -= _animationInterval;
        stepFrame(static_cast<float>(_animationInterval));
    }
    // The slack can let a frame run on slightly too little time, which leaves a tiny negative
    // carry.
    if (_stepCarry < 0) _stepCarry = 0;
}

void Director::reset() {
    RefPtr<Scene> running = std::move(_runningScene);
    // Both members are empty before onExit runs, so code in the leaving scene no longer sees a
    // running scene.
    _runningScene = nullptr;
    _nextScene = nullptr;
    if (running) {
        running->onExit();
        running->cleanup();
    }
    // Drops this reference before touches, actions and timers are cleared, so whatever the scene's
    // release sets off still meets working managers.
    running = nullptr;
    _touchDispatcher->cancelAllTouches();
    _touchDispatcher->removeAllDelegates();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1);
    // Clearing the scheduler takes the action manager's own update with it, so it has to be
    // registered again.
    installActionManager();
    _totalFrames = 0;
    _drawnFrames = 0;
    _drawingFrames = true;
    _inputHook = nullptr;
    _pendingWork = nullptr;
    _virtualTime = 0;
    _stepCarry = 0;
    _deltaTime = 0;
    _animating = true;
    _paused = false;
    _endRequested = false;
    _lastFrameWall = -1;
    _renderer->beginFrame();
    _renderer->endFrame();
    AutoreleasePool::current().drain();
}

}  // namespace fe
