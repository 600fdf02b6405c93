// SPDX-License-Identifier: MIT
// The bus's own calls sent by hand, so that every wait (its greeting too) has the one bound.
#include "backends/posix/session_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>

namespace mavelorn::posix {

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

}  // namespace

bool busNameHasOwner(const char* name, double timeout) {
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
        if (DBusMessage* r = callBus(c, "NameHasOwner", name, ms)) {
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

}  // namespace mavelorn::posix
