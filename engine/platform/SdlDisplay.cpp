#include "SdlDisplay.h"

#include "ForeignStderr.h"
#include "Log.h"

#include <vector>

namespace fe {

SdlDisplay::~SdlDisplay() {
    close();
}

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
    kept = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) != 0)
        log("Display: no OpenGL library: %s", SDL_GetError());
}

bool SdlDisplay::open(const Options& options) {
    close();
    _headless = options.headless;
    if (_headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    _noDisplay = false;
    int started = 0;
    ForeignStderr::routeToLog("Display (system)",
                              [&] { started = SDL_InitSubSystem(SDL_INIT_VIDEO); });
    if (started != 0) {
        log("Display: cannot start SDL video: %s", SDL_GetError());
        _noDisplay = !_headless;
        return false;
    }
    _videoInitialised = true;
    // Without a display server SDL falls back to drivers that show nothing: a window
    // there would run unseen until killed.
    const std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!_headless && (video.empty() || video == "offscreen" || video == "dummy")) {
        _noDisplay = true;
        close();
        return false;
    }
    keepOpenGlLoaded();
    Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!_headless) windowFlags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, windowFlags);
    if (!_window) {
        log("Display: cannot open a window: %s", SDL_GetError());
        close();
        return false;
    }
    std::vector<std::string> order;
    if (options.renderDriver.empty()) {
        order = {"opengl", "opengles2"};
    } else {
        order = {options.renderDriver};
    }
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
        close();
        return false;
    }
    int pw = 0, ph = 0;
    pixelSize(pw, ph);
    log("Renderer: %s on video driver %s, %dx%d pixels%s", _backend.c_str(),
        SDL_GetCurrentVideoDriver(), pw, ph,
        isSoftware() ? " (software: slow, no custom blending)" : "");
    return true;
}

void SdlDisplay::pixelSize(int& width, int& height) const {
    width = height = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &width, &height);
}

void SdlDisplay::close() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    _backend.clear();
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoInitialised = false;
}

}  // namespace fe
