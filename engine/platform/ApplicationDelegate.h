#pragma once

namespace fe {

// The game's side of the application's life: launch, background and foreground.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Once, with the window, renderer and director ready; builds and runs the first
    // scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised or hidden (or the script said "background").
    virtual void applicationDidEnterBackground() = 0;
    // The window is back.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace fe
