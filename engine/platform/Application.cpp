#include "Application.h"

#include "AnalyticsRecord.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "Director.h"
#include "EngineServices.h"
#include "EventLog.h"
#include "FileUtils.h"
#include "ForeignStderr.h"
#include "Log.h"
#include "LogFile.h"
#include "PngWriter.h"
#include "Random.h"
#include "RecordedAudioBackend.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "SdlMixerAudioBackend.h"
#include "SdlRenderer.h"
#include "SilentAudioBackend.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <cstdlib>
#include <filesystem>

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

    SdlDisplay::Options display;
    display.headless = _options.headless;
    display.width = _options.width;
    display.height = _options.height;
    if (!_display.open(display)) {
        if (_display.noDisplay())
            log("no display: set DISPLAY or use --headless");
        else if (!_options.headless)
            log("Application: no window could be opened; --headless runs a script without one");
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(_display.renderer(), &info);
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // On a faster screen vertical sync would run the game above 60 frames a second;
    // there the frames are paced by the clock instead.
    SDL_DisplayMode mode;
    int screen = SDL_GetWindowDisplayIndex(_display.window());
    if (_vsync && screen >= 0 && SDL_GetCurrentDisplayMode(screen, &mode) == 0 &&
        mode.refresh_rate > 65 && SDL_RenderSetVSync(_display.renderer(), 0) == 0) {
        log("Application: %d Hz screen, frames paced to 60 a second", mode.refresh_rate);
        _vsync = false;
    }

    int pw = 0, ph = 0;
    _display.pixelSize(pw, ph);
    _viewport.setup(pw, ph);
    auto renderer = std::make_unique<SdlRenderer>(_display.renderer());
    _renderer = renderer.get();
    _renderer->setDesignToPixels(_viewport.designToPixels());
    _renderer->setFinishEachFrame(_options.headless);
    Director& director = Director::getInstance();
    director.setRenderer(std::move(renderer));
    director.setFrameSize(float(pw), float(ph));
    director.setDesignResolutionSize(_viewport.designSize().width, _viewport.designSize().height);
    director.setAnimationInterval(1.0 / 60);
    // Headless, no one sees a frame that is not a screenshot: drawing it would only cost.
    director.setDrawingFrames(!_options.headless || _options.drawEveryFrame);

    std::unique_ptr<AudioBackend> audio;
    if (!_options.headless)
        ForeignStderr::routeToLog("Audio (system)", [&] { audio = SdlMixerAudioBackend::open(); });
    // Without a device nothing sounds; a long run (a soak of --autoplay) must not keep a
    // list of every sound, which the events already hold.
    if (!audio) audio = std::make_unique<SilentAudioBackend>(true, false);
    AudioEngine::getInstance().setBackend(std::make_unique<RecordedAudioBackend>(std::move(audio)));
    return true;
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
        if (_renderer) {
            // The SDL renderer goes with the display; the director must not keep drawing
            // on it.
            Director::getInstance().setRenderer(std::make_unique<RecordingRenderer>());
            Director::getInstance().setDrawingFrames(true);
            _renderer = nullptr;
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
    }
    if (!_options.eventsFile.empty()) {
        // Asked-for events that cannot be kept are a bad command line, not a quiet loss.
        _events = std::make_unique<EventLog>(_options.eventsFile);
        if (!_events->isOpen()) return 2;
    }
    if (!setUp()) return 1;
    log("Application: launching");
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
            SDL_WaitEventTimeout(nullptr, 100);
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
    _renderer->present();
    if (_vsync) return;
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
}

void Application::enterBackground() {
    if (_background) return;
    _background = true;
    // The touch in progress is cancelled: its finger lifting later must not end a new one.
    _finger = -1;
    Director::getInstance().getTouchDispatcher()->cancelAllTouches();
    log("Application: background");
    _delegate.applicationDidEnterBackground();
    // The game may be killed while in the background: nothing set so far may wait.
    EngineServices::flush();
}

void Application::enterForeground() {
    if (!_background) return;
    _background = false;
    log("Application: foreground");
    _delegate.applicationWillEnterForeground();
}

void Application::touch(int phase, Point pixel, int64_t finger) {
    // One finger at a time: a second finger is ignored until the first lifts.
    Point design = _viewport.toDesign(pixel);
    TouchDispatcher* touches = Director::getInstance().getTouchDispatcher();
    if (phase == kBegan) {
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
    _viewport.resize(pw, ph);
    _renderer->setDesignToPixels(_viewport.designToPixels());
    // What the window now shows of the design area, for culling.
    Point topLeft = _viewport.toDesign({0, 0}),
          bottomRight = _viewport.toDesign({float(pw), float(ph)});
    _renderer->setViewRect(
        Rect(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y));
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
        case SDL_KEYDOWN:
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                Director::getInstance().getTouchDispatcher()->handleBackKey();
            break;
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
    _renderer->beginFrame();
    scene->visit(*_renderer, AffineTransform::identity(), false);
    _renderer->endFrame();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!_renderer->readPixels(rgba, w, h)) return false;
    presentFrame();
    return writePng(path, w, h, rgba);
}

}  // namespace fe
