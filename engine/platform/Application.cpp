#include "Application.h"

#include "AnalyticsRecord.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "Director.h"
#include "EngineServices.h"
#include "EventLog.h"
#include "EventRecorder.h"
#include "FileUtils.h"
#include "ForeignStderr.h"
#include "HostBridge.h"
#include "HttpClient.h"
#include "InputRecorder.h"
#include "LetterboxRenderer.h"
#include "Log.h"
#include "LogFile.h"
#include "MainThreadQueue.h"
#include "NotificationCenter.h"
#include "PngWriter.h"
#include "Random.h"
#include "RecordedAudioBackend.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "ScreenRenderer.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "SdlMixerAudioBackend.h"
#include "SilentAudioBackend.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace fe {
namespace {
Application* s_instance = nullptr;
constexpr int64_t kMouseFinger = -2;
enum { kBegan, kMoved, kEnded };
// About ten thousand calls, some eight hundred launches.
constexpr uintmax_t kLongestAnalyticsRecord = 1 << 20;

// A new folder under the system's temporary one, or "" (logged) when none can be made.
std::string makeScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "fondelia-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        log("Application: no temporary data folder; the script plays on the player's own");
        return "";
    }
    log("Application: a fresh data folder for this script: %s (--data-dir keeps one)",
        pattern.c_str());
    return pattern;
}

// A headless run's reminders are only recorded: what the events say must not hang on
// whether the machine it runs on has a notification service, and nobody is there to
// see one.
class ScriptNotifier : public DesktopNotifier {
public:
    bool isAvailable() override { return true; }
    bool notify(const std::string& title, const std::string& body) override {
        log("Notifications: %s: %s (headless: not shown)", title.c_str(), body.c_str());
        return true;
    }
};

// A script command with a design point, as the runner reads it back.
std::string commandAt(const char* word, Point at, const char* extra = "") {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.1f %.1f%s", word, at.x, at.y, extra);
    return text;
}
}  // namespace

Application::Application(ApplicationDelegate& delegate, const LaunchOptions& options)
    : _delegate(delegate), _options(options) {
    s_instance = this;
}

Application::~Application() {
    tearDown();
    if (s_instance == this) s_instance = nullptr;
}

bool Application::isQuitting() const {
    return _quitting || Director::getInstance().isEndRequested();
}

Application* Application::getInstance() {
    return s_instance;
}

bool Application::setUp() {
    _started = true;
    if (_options.seed) seedRandom(*_options.seed);
    if (_options.startTime) {
        Clock::set(*_options.startTime);
    } else if (_options.headless) {
        // Virtual time: the wall clock moves only with the frames.
        Clock::set(Clock::now());
    }
    if (!_options.dataDir.empty()) {
        DataDirectory::set(_options.dataDir);
    } else if (!_options.script.empty()) {
        // A script's lives, scores and settings are not the player's: unless told where,
        // it plays on a fresh folder of its own.
        _scratchDataDir = makeScratchFolder();
        if (!_scratchDataDir.empty()) DataDirectory::set(_scratchDataDir);
    }
    DataDirectory::rotate(AnalyticsRecord::kFileName, kLongestAnalyticsRecord);
    _logFile = std::make_unique<LogFile>(DataDirectory::file("fondelia.log"));
    if (!_options.resources.empty()) FileUtils::getInstance()->setResourceRoot(_options.resources);
    // The settings store lives in the data folder (without it, in memory for this run);
    // the deployment settings come from under the resource root, so that is set first.
    std::vector<std::string> settingFlags;
    for (const std::string& kv : _options.settings)
        settingFlags.insert(settingFlags.end(), {"--set", kv});
    EngineServices::start(settingFlags);

    // A player's window comes back as it was left; --window and --fullscreen say what
    // this one run wants instead.
    std::optional<WindowPlacement> remembered;
    if (!_options.headless)
        remembered = WindowPlacement::load(DataDirectory::file(WindowPlacement::kFileName));
    if (remembered) _placement = *remembered;
    if (!remembered || _options.windowGiven) {
        _placement.width = _options.width;
        _placement.height = _options.height;
    }
    _placement.fullscreen = _options.fullscreen || (remembered && remembered->fullscreen);

    SdlDisplay::Options display;
    display.headless = _options.headless;
    display.width = _placement.width;
    display.height = _placement.height;
    display.renderer = _options.renderer == "sdl"  ? SdlDisplay::RendererChoice::Sdl
                       : _options.renderer == "gl" ? SdlDisplay::RendererChoice::Gl
                                                   : SdlDisplay::RendererChoice::Automatic;
    if (!_display.open(display)) {
        if (_display.noDisplay())
            log("no display: set DISPLAY or use --headless");
        else if (!_options.headless)
            log("Application: no window could be opened; --headless runs a script without one");
        return false;
    }
    _vsync = _display.hasVsync();
    // On a faster screen vertical sync would run the game above 60 frames a second;
    // there the frames are paced by the clock instead.
    SDL_DisplayMode mode;
    int screen = SDL_GetWindowDisplayIndex(_display.window());
    if (_vsync && screen >= 0 && SDL_GetCurrentDisplayMode(screen, &mode) == 0 &&
        mode.refresh_rate > 65 && _display.setVsync(false)) {
        log("Application: %d Hz screen, frames paced to 60 a second", mode.refresh_rate);
        _vsync = false;
    }

    if (!_options.headless) {
        _keepsPlacement = true;
        placeWindow(_placement, remembered.has_value());
    } else {
        HostBridge::getInstance().setNotifier(std::make_unique<ScriptNotifier>());
    }

    int pw = 0, ph = 0;
    _display.pixelSize(pw, ph);
    // The design area takes the shape of the window as a window, fullscreen or not.
    _viewport.setup(_placement.width, _placement.height, pw, ph);
    std::unique_ptr<ScreenRenderer> renderer = _display.createScreenRenderer();
    _renderer = renderer.get();
    _renderer->setDesignToPixels(_viewport.designToPixels());
    _renderer->setFinishEachFrame(_options.headless);
    auto letterbox = std::make_unique<LetterboxRenderer>(std::move(renderer));
    letterbox->setDesignSize(_viewport.designSize());
    _letterbox = letterbox.get();
    Director& director = Director::getInstance();
    director.setRenderer(std::move(letterbox));
    director.setFrameSize(float(pw), float(ph));
    director.setDesignResolutionSize(_viewport.designSize().width, _viewport.designSize().height);
    director.setAnimationInterval(1.0 / 60);
    // Headless, no one sees a frame that is not a screenshot: drawing it would only cost.
    director.setDrawingFrames(!_options.headless || _options.drawEveryFrame);
    // Frames that run far faster than real time would otherwise outrun a web answer, and
    // where it lands would depend on the machine's speed.
    if (_options.headless)
        director.setPendingWorkProbe([] {
            return size_t(HttpClient::getInstance()->pendingCount()) >
                   MainThreadQueue::pendingCount();
        });

    std::unique_ptr<AudioBackend> audio;
    if (!_options.headless)
        ForeignStderr::routeToLog("Audio (system)", [&] { audio = SdlMixerAudioBackend::open(); });
    // Without a device nothing sounds; a long run (a soak of --autoplay) must not keep a
    // list of every sound, which the events already hold.
    if (!audio) audio = std::make_unique<SilentAudioBackend>(true, false);
    AudioEngine::getInstance().setBackend(std::make_unique<RecordedAudioBackend>(std::move(audio)));

    if (!_options.record.empty()) {
        // The replay needs the chance and the clock this play starts with.
        uint64_t seed = _options.seed ? *_options.seed : std::random_device{}();
        if (!_options.seed) seedRandom(seed);
        _recorder = std::make_unique<InputRecorder>(_options.record, seed, Clock::now(),
                                                    _placement.width, _placement.height);
        if (!_recorder->isOpen()) return false;
        log("Record: the play goes to %s (seed %" PRIu64 ")", _options.record.c_str(), seed);
    }
    return true;
}

void Application::placeWindow(const WindowPlacement& wanted, bool remembered) {
    std::vector<WindowPlacement::Area> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    WindowPlacement place = wanted;
    // A first start keeps the place the display chose (its centre).
    if (!remembered) SDL_GetWindowPosition(_display.window(), &place.x, &place.y);
    // The window's own answers (kept as they come) overwrite _placement while it settles.
    const WindowPlacement target = place.clampedOnto(displays);
    _placement = target;
    _placement.fullscreen = wanted.fullscreen;
    SDL_SetWindowSize(_display.window(), target.width, target.height);
    // The window system answers the move later; a fullscreen asked before that answer
    // would be undone by it.
    moveWindow(target.x, target.y);
    if (_placement.fullscreen &&
        SDL_SetWindowFullscreen(_display.window(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("Window: no fullscreen: %s", SDL_GetError());
    settleWindow();
}

void Application::tearDown() {
    // Only what this application set up is undone (a run stopped by a bad script
    // touched nothing).
    if (_started) {
        _started = false;
        // What the last frame or the script's last input gave up (a button's zoom-back on
        // the release just before "quit") would otherwise stay in the pool past exit; it
        // goes while the renderer its textures belong to is still there.
        AutoreleasePool::current().drain();
        _wheel.cancel();
        if (_recorder) _recorder->finish(secondsSinceStart());
        _recorder.reset();
        saveWindowPlacement();
        if (_renderer) {
            // The renderer's context goes with the display; the director must not keep
            // drawing on it.
            Director::getInstance().setRenderer(std::make_unique<RecordingRenderer>());
            Director::getInstance().setDrawingFrames(true);
            Director::getInstance().setPendingWorkProbe(nullptr);
            _renderer = nullptr;
            _letterbox = nullptr;
        }
        AudioEngine::getInstance().setBackend(nullptr);
        // Whatever this run set reaches its file before the store lets go of it.
        UserDefault::getInstance().flush();
        UserDefault::getInstance().setBackend(nullptr);
        _display.close();
        _logFile.reset();
        if (!_scratchDataDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(_scratchDataDir, ec);
            DataDirectory::set("");
            _scratchDataDir.clear();
        }
    }
    _events.reset();
}

int Application::run() {
    ScriptParseResult script;
    if (!_options.script.empty()) {
        script = ScriptParser::parseFile(_options.script);
        if (!script.ok) {
            log("Script %s: %s", _options.script.c_str(), script.message.c_str());
            return 2;
        }
        // A recorded play says how it started; the command line may still say otherwise.
        if (script.seed && !_options.seed) _options.seed = script.seed;
        if (script.startTime && !_options.startTime) _options.startTime = script.startTime;
        if (script.window && !_options.windowGiven) {
            _options.width = script.window->first;
            _options.height = script.window->second;
            _options.windowGiven = true;
        }
    }
    if (!_options.eventsFile.empty()) {
        // Asked-for events that cannot be kept are a bad command line, not a quiet loss.
        _events = std::make_unique<EventLog>(_options.eventsFile);
        if (!_events->isOpen()) return 2;
    }
    if (!setUp()) return 1;
    log("Application: launching");
    _startCounter = SDL_GetPerformanceCounter();
    if (!_delegate.applicationDidFinishLaunching()) {
        log("Application: the launch failed");
        return 1;
    }
    int status = 0;
    if (!_options.script.empty()) {
        std::string out = _options.screenshotDir.empty() ? "." : _options.screenshotDir;
        ScriptRunner runner(*this, script.commands, out);
        status = runner.run();
    } else if (_options.headless) {
        status = runHeadless();
    } else {
        status = runLoop();
    }
    status = std::max(status, _quitStatus);
    log("Application: quitting");
    tearDown();
    return status;
}

int Application::runLoop() {
    Director& director = Director::getInstance();
    while (!isQuitting()) {
        pumpEvents();
        if (isQuitting()) break;
        if (_background || !director.isAnimating()) {
            // Asleep until the next event, or until a reminder falls due.
            std::optional<double> due = HostBridge::getInstance().pendingReminder();
            int millis = 60000;
            if (due)
                millis = int(std::clamp(std::ceil((*due - Clock::now()) * 1000), 1.0, 60000.0));
            SDL_WaitEventTimeout(nullptr, millis);
            continue;
        }
        director.drawScene();
        presentFrame();
    }
    return 0;
}

int Application::runHeadless() {
    // Nothing but the game itself (its --autoplay player) decides when this ends, in
    // virtual time; a Ctrl-C still arrives as a quit event between pieces.
    Director& director = Director::getInstance();
    while (!isQuitting()) {
        director.step(1.0);
        pumpEvents();
    }
    return 0;
}

void Application::presentFrame() {
    if (_options.headless || !_renderer) return;
    // A hidden window shows nothing; a watched script still keeps the frames' pace.
    if (!_background) _renderer->present();
    if (_vsync && !_background) return;
    // No vertical sync: wait out the rest of the frame ourselves.
    uint64_t frequency = SDL_GetPerformanceFrequency();
    auto interval =
        static_cast<uint64_t>(Director::getInstance().getAnimationInterval() * double(frequency));
    uint64_t now = SDL_GetPerformanceCounter();
    if (_lastPresent && now - _lastPresent < interval) {
        SDL_Delay(static_cast<Uint32>((interval - (now - _lastPresent)) * 1000 / frequency));
    }
    _lastPresent = SDL_GetPerformanceCounter();
}

void Application::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // A reminder is the host's: it falls due in the background too, where no frame runs.
    HostBridge::getInstance().serviceReminder();
}

void Application::enterBackground() {
    if (_background) return;
    _background = true;
    // The touch in progress is cancelled: its finger lifting later must not end a new one.
    _finger = -1;
    Director::getInstance().getTouchDispatcher()->cancelAllTouches();
    _wheel.cancel();
    log("Application: background");
    record("background");
    windowEvent("background");
    _delegate.applicationDidEnterBackground();
    // The game may be killed while in the background: nothing set so far may wait.
    EngineServices::flush();
}

void Application::enterForeground() {
    if (!_background) return;
    _background = false;
    log("Application: foreground");
    record("foreground");
    windowEvent("foreground");
    // A reminder is for a player who is away.
    HostBridge::getInstance().dropReminder();
    _delegate.applicationWillEnterForeground();
}

void Application::touch(int phase, Point pixel, int64_t finger) {
    // One finger at a time: a second finger is ignored until the first lifts.
    Point design = _viewport.toDesign(pixel);
    TouchDispatcher* touches = Director::getInstance().getTouchDispatcher();
    if (phase == kBegan) {
        // A finger that comes down ends the wheel's drag, which shares its touch.
        _wheel.cancel();
        // The same finger pressing again lost its release (the button let go outside
        // the window or while another one had the focus): that touch is cancelled, not
        // left blocking every press after it.
        if (_finger == finger)
            touches->handleTouchCancelled(0, design);
        else if (_finger != -1)
            return;
        _finger = finger;
    } else if (finger != _finger) {
        return;
    }
    static const char* const kWords[] = {"press", "move", "release"};
    record(commandAt(kWords[phase], design));
    switch (phase) {
        case kBegan:
            touches->handleTouchBegan(0, design);
            break;
        case kMoved:
            touches->handleTouchMoved(0, design);
            break;
        default:
            touches->handleTouchEnded(0, design);
            _finger = -1;
            break;
    }
}

void Application::resized() {
    int pw = 0, ph = 0;
    _display.pixelSize(pw, ph);
    if (pw <= 0 || ph <= 0 || !_renderer) return;
    if (pw == _viewport.pixelWidth() && ph == _viewport.pixelHeight()) return;
    // The whole design area stays in view (letterboxed), so what is culled does not change.
    _viewport.resize(pw, ph);
    _renderer->setDesignToPixels(_viewport.designToPixels());
    windowEvent("resized");
}

void Application::handleEvent(const SDL_Event& event) {
    // Mouse positions come in window points; on high-DPI screens pixels are more.
    auto mousePixel = [&](int x, int y) {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(_display.window(), &ww, &wh);
        _display.pixelSize(pw, ph);
        return Point(float(x) * float(pw) / float(std::max(ww, 1)),
                     float(y) * float(ph) / float(std::max(wh, 1)));
    };
    auto fingerPixel = [&](float x, float y) {
        int pw = 1, ph = 1;
        _display.pixelSize(pw, ph);
        return Point(x * float(pw), y * float(ph));
    };
    switch (event.type) {
        case SDL_QUIT:
            _quitting = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            // Headless there is no window a player could hide: the offscreen driver's own
            // show and hide (a second run in one process gets them) are no background.
            if (_options.headless && (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                                      event.window.event == SDL_WINDOWEVENT_SHOWN))
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resized();
                    keepWindowedPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    keepWindowedPlacement();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                touch(kBegan, mousePixel(event.button.x, event.button.y), kMouseFinger);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                touch(kMoved, mousePixel(event.motion.x, event.motion.y), kMouseFinger);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                touch(kEnded, mousePixel(event.button.x, event.button.y), kMouseFinger);
            break;
        case SDL_FINGERDOWN:
            touch(kBegan, fingerPixel(event.tfinger.x, event.tfinger.y), event.tfinger.fingerId);
            break;
        case SDL_FINGERMOTION:
            touch(kMoved, fingerPixel(event.tfinger.x, event.tfinger.y), event.tfinger.fingerId);
            break;
        case SDL_FINGERUP:
            touch(kEnded, fingerPixel(event.tfinger.x, event.tfinger.y), event.tfinger.fingerId);
            break;
        case SDL_MOUSEWHEEL: {
            // A wheel turned while the button is held would fight the finger's drag.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || _finger != -1) break;
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            const Point at = mousePixel(event.wheel.mouseX, event.wheel.mouseY);
            if (notches != 0) turnWheel(_viewport.toDesign(at), notches);
            break;
        }
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                toggleFullscreen();
            } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                record("key back");
                Director::getInstance().getTouchDispatcher()->handleBackKey();
            } else if (key == SDLK_h && (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) == 0) {
                record("hint");
                NotificationCenter::getInstance()->post(kHintRequestNotification);
            }
            break;
        }
        default:
            break;
    }
}

bool Application::saveScreenshot(const std::string& path) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!_renderer || !scene) {
        log("Screenshot: nothing on screen for '%s'", path.c_str());
        return false;
    }
    _letterbox->beginFrame();
    scene->visit(*_letterbox, AffineTransform::identity(), false);
    _letterbox->endFrame();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!_renderer->readPixels(rgba, w, h)) return false;
    presentFrame();
    return writePng(path, w, h, rgba);
}

}  // namespace fe

namespace fe {

double Application::secondsSinceStart() const {
    return double(SDL_GetPerformanceCounter() - _startCounter) /
           double(SDL_GetPerformanceFrequency());
}

void Application::record(const std::string& command) {
    if (_recorder) _recorder->record(command, secondsSinceStart());
}

void Application::windowEvent(const char* what) {
    // Only a real window has a window's events; headless runs keep their events as they
    // were.
    if (_options.headless || !_display.window()) return;
    int pw = 0, ph = 0;
    _display.pixelSize(pw, ph);
    EventRecorder::record("window", {{"event", what},
                                     {"pixels", {pw, ph}},
                                     {"fullscreen", isFullscreen()},
                                     {"frames", Director::getInstance().getTotalFrames()}});
}

bool Application::isFullscreen() const {
    return _display.window() &&
           (SDL_GetWindowFlags(_display.window()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Application::keepWindowedPlacement() {
    SDL_Window* window = _display.window();
    if (!_keepsPlacement || !window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    SDL_GetWindowPosition(window, &_placement.x, &_placement.y);
    SDL_GetWindowSize(window, &_placement.width, &_placement.height);
}

void Application::saveWindowPlacement() {
    if (!_keepsPlacement || !_display.window()) return;
    keepWindowedPlacement();
    _placement.fullscreen = isFullscreen();
    _placement.save(DataDirectory::file(WindowPlacement::kFileName));
    _keepsPlacement = false;
}

void Application::settleWindow() {
    // The window system answers a resize or a fullscreen later, with events: they are
    // handled until the window's size has held still for a moment (at most a second and
    // a half, for a window system that never answers).
    SDL_Window* window = _display.window();
    if (!window) return;
    int w = -1, h = -1, still = 0;
    for (int i = 0; i < 150 && still < 10; ++i) {
        SDL_Delay(10);
        pumpEvents();
        int nw = 0, nh = 0;
        SDL_GetWindowSize(window, &nw, &nh);
        still = (nw == w && nh == h) ? still + 1 : 0;
        w = nw;
        h = nh;
    }
    resized();
}

void Application::moveWindow(int x, int y) {
    // A window manager frames the window, and SDL learns the frame's size only from the
    // manager's answers (to a new window, or to one back from fullscreen, which had
    // none): a move before them puts the frame's corner where the window's should be,
    // and the window would creep by its title bar at every start. Once they are in, a
    // second move puts the window itself there.
    SDL_Window* window = _display.window();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SDL_SetWindowPosition(window, x, y);
        settleWindow();
        int nx = 0, ny = 0;
        SDL_GetWindowPosition(window, &nx, &ny);
        if (nx == x && ny == y) break;
    }
    // SDL reports no move to where it was asked to go, so the place is kept here.
    keepWindowedPlacement();
}

void Application::resizeWindow(int width, int height) {
    if (!_display.window()) return;
    SDL_SetWindowSize(_display.window(), width, height);
    log("Window: resized to %dx%d", width, height);
    settleWindow();
}

void Application::toggleFullscreen() {
    SDL_Window* window = _display.window();
    if (!window || _options.headless) return;
    const bool on = !isFullscreen();
    if (on) keepWindowedPlacement();
    const WindowPlacement windowed = _placement;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("Window: fullscreen could not be switched: %s", SDL_GetError());
        return;
    }
    log("Window: fullscreen %s", on ? "on" : "off");
    if (on) {
        settleWindow();
    } else {
        // Back to the window as it was: not every window manager (nor a bare X server)
        // gives the old size and place back by itself.
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        moveWindow(windowed.x, windowed.y);
    }
    windowEvent(on ? "fullscreen" : "windowed");
}

void Application::minimiseWindow() {
    SDL_Window* window = _display.window();
    if (!window) return;
    SDL_MinimizeWindow(window);
    settleWindow();
    if (!_background) {
        SDL_HideWindow(window);
        settleWindow();
    }
    // However the window system took it, the game is now away.
    enterBackground();
}

void Application::restoreWindow() {
    SDL_Window* window = _display.window();
    if (!window) return;
    SDL_ShowWindow(window);
    SDL_RestoreWindow(window);
    settleWindow();
    enterForeground();
}

void Application::turnWheel(Point design, float notches) {
    char extra[32];
    std::snprintf(extra, sizeof extra, " %.3f", notches);
    record(commandAt("wheel", design, extra));
    _wheel.turn(design, notches);
}

}  // namespace fe
