// SPDX-License-Identifier: MIT
// The commands on the session bus: the name org.mavelorn.Mavelorn, one object, one interface.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <string>

#include "app/command_center.h"
#include "seams/notification_center.h"

namespace mavelorn {

class DBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mavelorn.Mavelorn1")
public:
    static constexpr const char* serviceName = "org.mavelorn.Mavelorn";
    static constexpr const char* objectPath = "/org/mavelorn/Mavelorn";
    static constexpr const char* interfaceName = "org.mavelorn.Mavelorn1";
    // Errors are named this followed by the protocol's error name.
    static constexpr const char* errorPrefix = "org.mavelorn.Mavelorn1.Error.";

    // The object on the user's session bus under the name; null, and nothing said, without a
    // session bus or while another program owns the name.
    static std::unique_ptr<DBusService> publish(CommandCenter& center);
    // The same on a given connection (tests bring a private bus).
    static std::unique_ptr<DBusService> publish(CommandCenter& center, QDBusConnection bus);
    ~DBusService() override;

public slots:
    // window is an X window id (the client window or its frame); 0 is the focused window.
    Q_SCRIPTABLE void RunAction(const QString& name, qulonglong window);
    Q_SCRIPTABLE void Snap(int zone, qulonglong window);
    Q_SCRIPTABLE void SetLayout(const QString& name);
    Q_SCRIPTABLE QString Layout();
    Q_SCRIPTABLE QStringList Layouts();
    Q_SCRIPTABLE void Pause();
    Q_SCRIPTABLE void Resume();
    Q_SCRIPTABLE void ShowSettings();
    Q_SCRIPTABLE QVariantMap Status();

signals:
    // The current layout's name, empty when the zones are no named layout's.
    Q_SCRIPTABLE void LayoutChanged(const QString& name);
    Q_SCRIPTABLE void PausedChanged(bool paused);

private:
    DBusService(CommandCenter& center, QDBusConnection bus);
    void answer(const CommandCenter::Outcome& outcome);
    void settingsChanged();

    CommandCenter& center_;
    QDBusConnection bus_;
    std::string layout_;
    NotificationCenter* notifications_ = nullptr;
    NotificationCenter::Token observer_ = 0;
};

}  // namespace mavelorn
