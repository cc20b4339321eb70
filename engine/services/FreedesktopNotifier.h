#pragma once
#include "DesktopNotifier.h"

namespace fe {

// The freedesktop notification interface ("org.freedesktop.Notifications") on the
// session bus. Each call opens a private connection and closes it again, so nothing is
// left waiting on a bus between the game's rare reminders. The bus is the one named by
// DBUS_SESSION_BUS_ADDRESS, else the user's runtime folder's "bus"; none is ever
// started (no dbus-launch).
class FreedesktopNotifier : public DesktopNotifier {
public:
    bool isAvailable() override;
    bool notify(const std::string& title, const std::string& body) override;

    // The session bus address, or "" when there is none.
    static std::string sessionBusAddress();
};

}  // namespace fe
