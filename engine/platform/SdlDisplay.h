#pragma once
#include <SDL.h>

#include <string>

namespace fe {

// The SDL window and its SDL_Renderer. The renderer is asked for OpenGL first, then
// OpenGL ES 2, and only then SDL's software renderer; because SDL falls back silently
// when a requested driver is missing, the name of the driver that actually runs is read
// back, checked and logged. Headless runs use SDL's offscreen video driver, which on
// Mesa gives the same OpenGL path through EGL pbuffers without any display server.
class SdlDisplay {
public:
    struct Options {
        bool headless = false;
        int width = 450, height = 800;  // window points; pixels may be more on high-DPI
        std::string title = "Fondelia";
        bool vsync = true;
        // Empty: the usual order. Otherwise only this driver, then software.
        std::string renderDriver;
    };

    SdlDisplay() = default;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    ~SdlDisplay();

    // Returns false (and logs why) when no window or no renderer at all can be had.
    // A window needs a display: without one open() fails and noDisplay() says so.
    bool open(const Options& options);
    bool noDisplay() const { return _noDisplay; }
    void close();
    bool isOpen() const { return _renderer != nullptr; }

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    // "opengl", "opengles2" or "software": the driver SDL reports for the renderer.
    const std::string& backendName() const { return _backend; }
    bool isSoftware() const { return _backend == "software"; }
    bool isHeadless() const { return _headless; }
    // The drawable in pixels.
    void pixelSize(int& width, int& height) const;
    // The back end a GPU build is expected to run; tests fail when another one runs.
    static const char* expectedBackend() { return "opengl"; }

private:
    SDL_Renderer* createRenderer(const char* driver, bool vsync);
    static void keepOpenGlLoaded();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _backend;
    bool _headless = false;
    bool _videoInitialised = false;
    bool _noDisplay = false;
};

}  // namespace fe
