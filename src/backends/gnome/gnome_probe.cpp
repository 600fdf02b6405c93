// SPDX-License-Identifier: MIT
// One private connection to the session bus, every call on it bounded, closed again at once.
#include "backends/gnome/gnome_probe.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace mavelorn::gnome {

namespace {

DBusMessage* callBus(DBusConnection* c, const char* method, const char* arg, int timeoutMs) {
    DBusMessage* m =
        dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
    if (!m) return nullptr;
    if (arg) dbus_message_append_args(m, DBUS_TYPE_STRING, &arg, DBUS_TYPE_INVALID);
    DBusError e;
    dbus_error_init(&e);
    DBusMessage* r = dbus_connection_send_with_reply_and_block(c, m, timeoutMs, &e);
    dbus_message_unref(m);
    dbus_error_free(&e);
    return r;
}

bool namesGnome(const char* desktops) {
    if (!desktops) return false;
    std::istringstream in(desktops);
    for (std::string d; std::getline(in, d, ':');)
        if (d == "GNOME") return true;
    return false;
}

bool shellOnBus(double timeout) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return false;
    const int ms = static_cast<int>(timeout * 1000);
    DBusError e;
    dbus_error_init(&e);
    DBusConnection* c = dbus_connection_open_private(bus, &e);
    dbus_error_free(&e);
    if (!c) return false;
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    bool found = false;
    if (DBusMessage* hello = callBus(c, "Hello", nullptr, ms)) {
        dbus_message_unref(hello);
        if (DBusMessage* r = callBus(c, "NameHasOwner", "org.gnome.Shell", ms)) {
            dbus_bool_t has = FALSE;
            DBusError pe;
            dbus_error_init(&pe);
            if (dbus_message_get_args(r, &pe, DBUS_TYPE_BOOLEAN, &has, DBUS_TYPE_INVALID)) found = has;
            dbus_error_free(&pe);
            dbus_message_unref(r);
        }
    }
    dbus_connection_close(c);
    dbus_connection_unref(c);
    return found;
}

}  // namespace

ShellSession probeSession(double timeout) {
    ShellSession s;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    s.wayland = wayland && *wayland;
    // Desktops built on GNOME Shell name themselves first ("ubuntu:GNOME").
    s.gnome = namesGnome(std::getenv("XDG_CURRENT_DESKTOP")) && shellOnBus(timeout);
    return s;
}

}  // namespace mavelorn::gnome
