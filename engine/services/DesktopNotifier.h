#pragma once
#include <string>

namespace fe {

// Shows a notification outside the game's window (the desktop's notification bubbles).
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Whether a notification service answers now.
    virtual bool isAvailable() = 0;
    // False when the notification could not be shown.
    virtual bool notify(const std::string& title, const std::string& body) = 0;
};

}  // namespace fe
