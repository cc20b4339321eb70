/*
 * Opens the game's window with something to draw through, either an OpenGL context or an SDL
 * renderer, falling back from one to the next as the options allow. open() closes what was there,
 * starts SDL's video, tries the renderers and, if none works, closes everything again. After a
 * successful open exactly one of _glContext and _renderer is set, and the other methods branch on
 * which. createScreenRenderer() then hands out the object that draws, while the window and the
 * context or SDL renderer under it stay owned here until close().
 */
#include "SdlDisplay.h"

#include "ForeignStderr.h"
#include "GlRenderer.h"
#include "Log.h"
#include "SdlRenderer.h"

#include <vector>

namespace fe {

SdlDisplay::SdlDisplay() = default;

SdlDisplay::~SdlDisplay() {
    close();
}

// Returns a renderer on the current window that really uses the named driver, or null so that the
// caller can try another. The caller owns the result.
SDL_Renderer* SdlDisplay::createRenderer(const char* driver, bool vsync) {
    // Naming a driver turns SDL's draw batching off unless batching is asked for too.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    if (vsync && !_headless) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!renderer) {
        log("Renderer: driver %s unavailable: %s", driver, SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    // The hint is only a preference: SDL may pick another driver that works. Such a renderer is
    // destroyed, since a window can have only one and the next try needs it free.
    if (std::string(info.name) != driver) {
        log("Renderer: asked for %s, SDL gave %s; trying the next", driver, info.name);
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

void SdlDisplay::keepOpenGlLoaded() {
    // The OpenGL library (Mesa's drivers, headless) is loaded once and stays for the
    // process: unloading it with every closed display throws away what the drivers
    // allocated, and a reopened display would pay the load again. This holds one more
    // start of SDL's video, so the video driver of the first display stays too.
    static bool kept = false;
    if (kept) return;
    // Set before the attempt, so a failure is logged once and not retried by later displays.
    kept = true;
    // SDL counts the starts of a subsystem. This one has no matching quit, so the quit in close()
    // lowers the count without shutting video down. Call it after startVideo() has settled on a
    // driver, because that driver is the one that stays.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) != 0)
        log("Display: no OpenGL library: %s", SDL_GetError());
}

bool SdlDisplay::openWindow(const Options& options) {
    // A window from an earlier try is replaced. Whatever was built on it, context or renderer,
    // must already be gone.
    if (_window) SDL_DestroyWindow(_window);
    // With high DPI allowed, the window may have more pixels than the width and height asked for,
    // so drawing sizes must come from pixelSize().
    Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!_headless) windowFlags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, windowFlags);
    if (!_window) log("Display: cannot open a window: %s", SDL_GetError());
    return _window != nullptr;
}

bool SdlDisplay::openGl(const Options& options) {
    struct Want {
        int profile, major, minor;
        const char* backend;
    };
    for (Want want : {Want{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "opengl"},
                      Want{SDL_GL_CONTEXT_PROFILE_ES, 2, 0, "opengles2"}}) {
        // The window's pixel format follows these, so each try has a window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, want.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, want.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, want.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        // Without a window the second profile is not tried.
        if (!openWindow(options)) return false;
        _glContext = SDL_GL_CreateContext(_window);
        if (!_glContext) {
            log("Renderer: no %s %d.%d context: %s", want.backend, want.major, want.minor,
                SDL_GetError());
            continue;
        }
        _glRenderer = std::make_unique<GlRenderer>(_window, _glContext);
        // A context alone is not enough: the renderer must also report that it is ready, or the
        // next profile gets its turn.
        if (_glRenderer->isReady()) {
            _backend = want.backend;
            // True only if vsync was asked for, there is a visible window and the driver accepted
            // the interval; headless, the call is not even made.
            _vsync = options.vsync && !_headless && SDL_GL_SetSwapInterval(1) == 0;
            return true;
        }
        // The renderer goes before the context it was built on. Clearing the pointer matters too,
        // because the other methods take a non-null context to mean that OpenGL is in use.
        _glRenderer.reset();
        SDL_GL_DeleteContext(_glContext);
        _glContext = nullptr;
    }
    return false;
}

bool SdlDisplay::openSdlRenderer(const Options& options) {
    // What an OpenGL try left behind would shape SDL's own context.
    SDL_GL_ResetAttributes();
    if (!openWindow(options)) return false;
    std::vector<std::string> order;
    if (options.renderDriver.empty()) {
        order = {"opengl", "opengles2"};
    } else {
        order = {options.renderDriver};
    }
    // Software is the last resort for any choice and is not listed twice: no preference gives
    // opengl, opengles2, software; "opengles2" gives opengles2, software; "software" stays alone.
    if (order.back() != "software") order.push_back("software");
    for (const std::string& driver : order) {
        _renderer = createRenderer(driver.c_str(), options.vsync);
        if (_renderer) {
            _backend = driver;
            break;
        }
    }
    if (!_renderer) {
        log("Display: no renderer at all");
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(_renderer, &info);
    // Read back from the renderer, as SDL may not have granted the vsync that was asked for.
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

// Makes at most three attempts, 250 ms apart, and returns true with one start of video held, which
// close() gives back. Headless, or with no server named, the first failure is final.
bool SdlDisplay::startVideo() {
    // A busy X server may miss SDL's first call; SDL then falls back to drivers that show
    // nothing, where a window would run unseen until killed. A named server gets two more
    // tries before the game says there is no display.
    const char* server = _headless ? nullptr : SDL_getenv("DISPLAY");
    for (int attempt = 0;; ++attempt) {
        int started = 0;
        ForeignStderr::routeToLog("Display (system)",
                                  [&] { started = SDL_InitSubSystem(SDL_INIT_VIDEO); });
        const std::string video =
            started == 0 && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // A successful start is not enough in windowed mode: the offscreen and dummy drivers start
        // well but show nothing. Headless accepts any driver.
        const bool shows =
            _headless || !(video.empty() || video == "offscreen" || video == "dummy");
        if (started == 0 && shows) {
            if (attempt > 0) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            _videoInitialised = true;
            return true;
        }
        // Copied before the quit below, which could change SDL's error text.
        const std::string why = SDL_GetError();
        // Undoes a start that worked on a driver that shows nothing, so the count stays balanced
        // and the next attempt chooses a driver afresh.
        if (started == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (_headless || !server || !*server || attempt == 2) {
            if (attempt > 0) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            if (started != 0) log("Display: cannot start SDL video: %s", why.c_str());
            return false;
        }
        log("Display: the X server %s did not answer (%s); trying again", server, why.c_str());
        SDL_Delay(250);
        // Later attempts name the driver, so SDL fails outright instead of falling back to one
        // that shows nothing. Both exits reset the hint once it has been set, so it does not bind
        // a later open().
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
}

bool SdlDisplay::open(const Options& options) {
    close();
    // Set before anything else is started, since startVideo(), openWindow() and createRenderer()
    // all read it. The driver hint likewise counts only if it is set before video starts.
    _headless = options.headless;
    if (_headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    _noDisplay = false;
    if (!startVideo()) {
        // Marks only a windowed run whose video did not start; a failure to get a window or
        // renderer later leaves it false.
        _noDisplay = !_headless;
        return false;
    }
    keepOpenGlLoaded();
    bool opened = false;
    // Sdl skips this try, Gl makes it and accepts no substitute, and Automatic goes on to SDL's
    // renderer when it fails.
    if (options.renderer != RendererChoice::Sdl) {
        opened = openGl(options);
        if (!opened && options.renderer == RendererChoice::Automatic) {
            log("Renderer: no OpenGL 3.3 core or ES 2.0 context; SDL's renderer draws instead");
        }
    }
    if (!opened && options.renderer != RendererChoice::Gl) opened = openSdlRenderer(options);
    if (!opened) {
        close();
        return false;
    }
    int pw = 0, ph = 0;
    pixelSize(pw, ph);
    std::string detail;
    // Must run before createScreenRenderer(), which moves this object out.
    if (_glRenderer) detail = " (OpenGL " + _glRenderer->versionText() + ")";
    if (isSoftware()) detail = " (software: slow, no custom blending)";
    log("Renderer: %s through %s on video driver %s, %dx%d pixels%s", _backend.c_str(),
        usesGl() ? "GlRenderer" : "SdlRenderer", SDL_GetCurrentVideoDriver(), pw, ph,
        detail.c_str());
    return true;
}

std::unique_ptr<ScreenRenderer> SdlDisplay::createScreenRenderer() {
    if (_glContext) {
        // The first call gives away the renderer openGl() made while testing the context, leaving
        // the member null; a later call builds a new one on the same context.
        if (_glRenderer) return std::move(_glRenderer);
        return std::make_unique<GlRenderer>(_window, _glContext);
    }
    if (_renderer) return std::make_unique<SdlRenderer>(_renderer);
    return nullptr;
}

// The stored state changes only when the driver accepts, so after a refusal it still tells the
// last known setting. With nothing open the result is false.
bool SdlDisplay::setVsync(bool on) {
    bool done = false;
    if (_glContext) {
        done = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    } else if (_renderer) {
        done = SDL_RenderSetVSync(_renderer, on ? 1 : 0) == 0;
    }
    if (done) _vsync = on;
    return done;
}

// Gives the size in pixels, not window points, and 0 by 0 when nothing is open.
void SdlDisplay::pixelSize(int& width, int& height) const {
    width = height = 0;
    if (_glContext) {
        SDL_GL_GetDrawableSize(_window, &width, &height);
    } else if (_renderer) {
        SDL_GetRendererOutputSize(_renderer, &width, &height);
    }
}

// Releases in reverse order of creation: renderer object, context or SDL renderer, window, then
// video. Each member is cleared, so calling it twice, or after an open() that failed halfway, does
// no harm.
void SdlDisplay::close() {
    _glRenderer.reset();
    if (_glContext) SDL_GL_DeleteContext(_glContext);
    _glContext = nullptr;
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    _backend.clear();
    _vsync = false;
    // Gives back only the start this display made; an unconditional quit would use up one held
    // elsewhere, such as the one from keepOpenGlLoaded().
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoInitialised = false;
}

}  // namespace fe
