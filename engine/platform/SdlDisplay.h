#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace fe {

class GlRenderer;
class ScreenRenderer;

// The SDL window and what draws on it: either an OpenGL context for the GlRenderer
// (3.3 core, else ES 2.0) or SDL's own SDL_Renderer for the SdlRenderer. The SDL
// renderer is asked for OpenGL first, then OpenGL ES 2, and only then SDL's software
// renderer; because SDL falls back silently when a requested driver is missing, the
// name of the driver that actually runs is read back, checked and logged. Headless runs
// use SDL's offscreen video driver, which on Mesa gives the same OpenGL through EGL
// pbuffers without any display server.
class SdlDisplay {
public:
    enum class RendererChoice {
        Sdl,        // SDL's renderer (what code opening a display by itself gets)
        Gl,         // an OpenGL context, or no display at all
        Automatic,  // an OpenGL context when one can be had, else SDL's renderer
    };
    struct Options {
        bool headless = false;
        int width = 450, height = 800;  // window points; pixels may be more on high-DPI
        std::string title = "Fondelia";
        bool vsync = true;
        RendererChoice renderer = RendererChoice::Sdl;
        // SDL's renderer only. Empty: the usual order. Otherwise only this driver, then
        // software.
        std::string renderDriver;
    };

    SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    ~SdlDisplay();

    // Returns false (and logs why) when no window or nothing to draw with can be had.
    // A window needs a display: without one open() fails and noDisplay() says so.
    bool open(const Options& options);
    bool noDisplay() const { return _noDisplay; }
    void close();
    bool isOpen() const { return _renderer != nullptr || _glContext != nullptr; }

    SDL_Window* window() const { return _window; }
    // SDL's renderer; null when the OpenGL context is used instead.
    SDL_Renderer* renderer() const { return _renderer; }
    SDL_GLContext glContext() const { return _glContext; }
    bool usesGl() const { return _glContext != nullptr; }
    // The renderer drawing on this display, owned by the caller, who must destroy it
    // before the display closes.
    std::unique_ptr<ScreenRenderer> createScreenRenderer();
    // "opengl", "opengles2" or "software": the OpenGL kind of the context, or the driver
    // SDL reports for its renderer.
    const std::string& backendName() const { return _backend; }
    bool isSoftware() const { return _backend == "software"; }
    bool isHeadless() const { return _headless; }
    // Whether presenting waits for the screen's vertical sync; switching it off may fail.
    bool hasVsync() const { return _vsync; }
    bool setVsync(bool on);
    // The drawable in pixels.
    void pixelSize(int& width, int& height) const;
    // The back end a GPU build is expected to run; tests fail when another one runs.
    static const char* expectedBackend() { return "opengl"; }

private:
    // Starts SDL's video on a driver that shows windows (any, headless); false when none.
    bool startVideo();
    bool openWindow(const Options& options);
    bool openGl(const Options& options);
    bool openSdlRenderer(const Options& options);
    SDL_Renderer* createRenderer(const char* driver, bool vsync);
    static void keepOpenGlLoaded();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_GLContext _glContext = nullptr;
    // Made while opening, to check the context can draw; handed to the first caller.
    std::unique_ptr<GlRenderer> _glRenderer;
    std::string _backend;
    bool _headless = false;
    bool _vsync = false;
    bool _videoInitialised = false;
    bool _noDisplay = false;
};

}  // namespace fe
