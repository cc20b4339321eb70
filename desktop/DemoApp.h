#pragma once
#include "ApplicationDelegate.h"

// The desktop program's life until the game's own launch takes over: the resource
// search paths, the demo scene, and pausing while in the background.
class DemoApp : public fe::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
