#include "RendererEntry.h"

#include "AppDelegate.h"
#include "Director.h"
#include "EngineServices.h"
#include "Log.h"
#include "NotificationCenter.h"

using namespace fe;

namespace {
// Lives for the process once the first surface made it.
std::unique_ptr<AppDelegate> s_application;
}  // namespace

void RendererEntry::init(int width, int height) {
    if (!s_application) {
        Director::getInstance().setFrameSize(float(width), float(height));
        s_application = std::make_unique<AppDelegate>();
        s_application->applicationDidFinishLaunching();
        return;
    }
    // The lost context took the GPU copies of the textures with it; bringing them back
    // is the phone renderer's work, which this build does not have. The game itself only
    // hears that it is back, and nothing launches twice.
    log("RendererEntry: drawing surface re-created (%d x %d)", width, height);
    NotificationCenter::getInstance()->postNotification(kComeToForegroundNotification);
}

void RendererEntry::enterBackground() {
    if (!s_application) return;
    s_application->applicationDidEnterBackground();
    // The game may be killed while in the background: nothing set so far may wait.
    EngineServices::flush();
}

void RendererEntry::enterForeground() {
    if (s_application) s_application->applicationWillEnterForeground();
}

AppDelegate* RendererEntry::application() {
    return s_application.get();
}

void RendererEntry::reset() {
    s_application.reset();
}
