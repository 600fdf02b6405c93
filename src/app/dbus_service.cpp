// SPDX-License-Identifier: MIT
// Bus calls handed to the command center; its failures become the interface's named errors.
#include "app/dbus_service.h"

#include <sys/stat.h>

#include <QDBusConnectionInterface>
#include <cstdlib>

#include "model/store.h"
#include "seams/services.h"

namespace mavelorn {

namespace {

// A session bus is named in the environment or sits at its usual place in the runtime folder.
// Asking for one otherwise would have the bus library start a bus of its own for the display.
bool sessionBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::unique_ptr<DBusService> DBusService::publish(CommandCenter& center) {
    if (!sessionBusPresent()) return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    return publish(center, bus);
}

std::unique_ptr<DBusService> DBusService::publish(CommandCenter& center, QDBusConnection bus) {
    std::unique_ptr<DBusService> service(new DBusService(center, bus));
    if (!bus.registerObject(QString::fromUtf8(objectPath), service.get(),
                            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals))
        return nullptr;
    if (!bus.registerService(QString::fromUtf8(serviceName))) {
        bus.unregisterObject(QString::fromUtf8(objectPath));
        return nullptr;
    }
    return service;
}

DBusService::DBusService(CommandCenter& center, QDBusConnection bus)
    : center_(center), bus_(std::move(bus)), layout_(center.layout()), notifications_(services().notifications) {
    if (notifications_) observer_ = notifications_->observe(settingsChangedNotification, [this] { settingsChanged(); });
}

DBusService::~DBusService() {
    if (notifications_) notifications_->remove(observer_);
    bus_.unregisterObject(QString::fromUtf8(objectPath));
    bus_.unregisterService(QString::fromUtf8(serviceName));
}

void DBusService::settingsChanged() {
    // Announced changes include shortcuts and single zones; only a different name is news.
    const std::string now = center_.layout();
    if (now == layout_) return;
    layout_ = now;
    emit LayoutChanged(text(now));
}

void DBusService::answer(const CommandCenter::Outcome& outcome) {
    if (!outcome || !calledFromDBus()) return;
    sendErrorReply(QString::fromUtf8(errorPrefix) + text(CommandProtocol::errorName(outcome->error)),
                   text(outcome->message));
}

void DBusService::RunAction(const QString& name, qulonglong window) {
    answer(center_.runAction(name.toStdString(), window));
}

void DBusService::Snap(int zone, qulonglong window) { answer(center_.snap(zone, window)); }

void DBusService::SetLayout(const QString& name) { answer(center_.setLayout(name.toStdString())); }

QString DBusService::Layout() { return text(center_.layout()); }

QStringList DBusService::Layouts() {
    QStringList names;
    for (const CommandCenter::LayoutInfo& l : center_.layouts()) names << text(l.name);
    return names;
}

void DBusService::Pause() { center_.pause(); }

void DBusService::Resume() { center_.resume(); }

void DBusService::ShowSettings() { center_.showSettings(); }

QVariantMap DBusService::Status() {
    const CommandCenter::Status s = center_.status();
    QVariantMap taken;
    for (const CommandCenter::ActionInfo& a : s.takenShortcuts) taken[text(a.name)] = text(a.shortcut);
    return {
        {QStringLiteral("running"), true},
        {QStringLiteral("version"), text(s.version)},
        {QStringLiteral("paused"), s.paused},
        {QStringLiteral("layout"), text(s.layout)},
        {QStringLiteral("windowManager"), text(s.windowManager.value_or(""))},
        {QStringLiteral("takenShortcuts"), taken},
    };
}

}  // namespace mavelorn
