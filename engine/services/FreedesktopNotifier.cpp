/*
 * Talks to the notification service over the session bus with blocking libdbus calls.
 * isAvailable() and notify() follow the same path: connect() finds the bus address, opens a
 * private connection and registers on it, then call() sends one method call and waits for the
 * reply. No state is kept between calls, and the connection and messages are released by their
 * unique_ptr deleters on every return.
 */
#include "FreedesktopNotifier.h"

#include "Log.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fe {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// Bounds how long one call() can hold up its caller when the service is slow to answer.
constexpr int kReplyMillis = 1000;

struct ConnectionCloser {
    void operator()(DBusConnection* c) const {
        // A private connection has to be closed explicitly before its last reference goes; unref
        // alone is not enough.
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Returns nullptr when there is no address, the bus cannot be opened or registration fails.
Connection connect() {
    const std::string address = FreedesktopNotifier::sessionBusAddress();
    if (address.empty()) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    Connection c(dbus_connection_open_private(address.c_str(), &error));
    if (c) {
        // A bus that goes away must not end the game.
        dbus_connection_set_exit_on_disconnect(c.get(), FALSE);
        // The bus accepts method calls only from a registered connection, so this comes before any
        // message. A failed registration drops the connection here, while the error stays set for
        // the log below.
        if (!dbus_bus_register(c.get(), &error)) c.reset();
    }
    if (dbus_error_is_set(&error)) {
        log("Notifications: no session bus: %s", error.message);
        dbus_error_free(&error);
    }
    return c;
}

// Sends the call and waits a moment for its answer; nullptr when none came.
Message call(DBusConnection* c, DBusMessage* m) {
    DBusError error;
    dbus_error_init(&error);
    // Sending does not take over m; the caller's Message still releases it. An error reply from
    // the service also lands in error and leaves reply null, so callers need only test for null.
    Message reply(dbus_connection_send_with_reply_and_block(c, m, kReplyMillis, &error));
    if (dbus_error_is_set(&error)) {
        log("Notifications: %s", error.message);
        dbus_error_free(&error);
    }
    return reply;
}

}  // namespace

std::string FreedesktopNotifier::sessionBusAddress() {
    // A variable that is set but empty counts as unset, so the lookup goes on to the runtime
    // folder.
    if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named) return named;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        // The error_code overload keeps a missing or unreadable path from throwing; it just reads
        // as no socket. With XDG_RUNTIME_DIR=/run/user/1000 the result is
        // "unix:path=/run/user/1000/bus".
        if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
    }
    return "";
}

bool FreedesktopNotifier::isAvailable() {
    Connection c = connect();
    if (!c) return false;
    Message m(dbus_message_new_method_call(kService, kPath, kService, "GetServerInformation"));
    return m && call(c.get(), m.get()) != nullptr;
}

bool FreedesktopNotifier::notify(const std::string& title, const std::string& body) {
    Connection c = connect();
    if (!c) return false;
    Message m(dbus_message_new_method_call(kService, kPath, kService, "Notify"));
    if (!m) return false;
    const char* app = "Fondelia";
    const char* icon = "fondelia";
    const char* summary = title.c_str();
    const char* text = body.c_str();
    // Zero asks for a new notification rather than replacing an earlier one.
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;  // the service's own
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(m.get(), &args);
    // The arguments must go in exactly this order and with these types, as the method's signature
    // is "susssasa{sv}i". Each append takes the address of a value, strings included, hence the
    // named locals.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    // Actions and hints are empty, but both arrays must still be in the message or its signature
    // would not match.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    return ok && call(c.get(), m.get()) != nullptr;
}

}  // namespace fe
