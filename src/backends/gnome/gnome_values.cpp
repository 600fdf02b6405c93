// SPDX-License-Identifier: MIT
// Reading through QDBusArgument: a value of an unexpected shape reads as nothing rather than
// failing, since a newer extension may add keys and the program reads only the ones it knows.
#include "backends/gnome/gnome_values.h"

#include <QDBusArgument>

namespace mavelorn::gnome {

namespace {

bool isArgument(const QVariant& v) { return v.userType() == qMetaTypeId<QDBusArgument>(); }

std::string text(const QVariantMap& r, const char* key) {
    return r.value(QString::fromUtf8(key)).toString().toStdString();
}
bool flag(const QVariantMap& r, const char* key) { return r.value(QString::fromUtf8(key)).toBool(); }
std::uint64_t id(const QVariantMap& r, const char* key) { return r.value(QString::fromUtf8(key)).toULongLong(); }
int integer(const QVariantMap& r, const char* key) { return r.value(QString::fromUtf8(key)).toInt(); }

}  // namespace

Rect rectValue(const QVariant& v) {
    if (!isArgument(v)) return {};
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentSignature() != QStringLiteral("(iiii)")) return {};
    int x = 0, y = 0, w = 0, h = 0;
    a.beginStructure();
    a >> x >> y >> w >> h;
    a.endStructure();
    return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(std::max(0, w)),
            static_cast<double>(std::max(0, h))};
}

Point pointValue(const QVariant& v) {
    if (!isArgument(v)) return {};
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentSignature() != QStringLiteral("(ii)")) return {};
    int x = 0, y = 0;
    a.beginStructure();
    a >> x >> y;
    a.endStructure();
    return {static_cast<double>(x), static_cast<double>(y)};
}

QList<QVariantMap> recordsValue(const QVariant& v) {
    QList<QVariantMap> out;
    if (!isArgument(v)) return out;
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentSignature() != QStringLiteral("aa{sv}")) return out;
    a.beginArray();
    while (!a.atEnd()) {
        QVariantMap m;
        a >> m;
        out << m;
    }
    a.endArray();
    return out;
}

std::vector<std::uint64_t> idsValue(const QVariant& v) {
    std::vector<std::uint64_t> out;
    if (isArgument(v)) {
        const QDBusArgument a = v.value<QDBusArgument>();
        if (a.currentSignature() != QStringLiteral("at")) return out;
        a.beginArray();
        while (!a.atEnd()) {
            qulonglong n = 0;
            a >> n;
            out.push_back(n);
        }
        a.endArray();
        return out;
    }
    // Qt hands a plain list of numbers over as such.
    for (const QVariant& n : v.toList()) out.push_back(n.toULongLong());
    return out;
}

ShellWindow windowFrom(const QVariantMap& r) {
    ShellWindow w;
    w.id = id(r, "id");
    w.wmClass = text(r, "wm-class");
    w.instance = text(r, "wm-class-instance");
    w.appId = text(r, "app-id");
    w.title = text(r, "title");
    w.kind = text(r, "kind");
    w.pid = integer(r, "pid");
    w.transientFor = id(r, "transient-for");
    w.minimized = flag(r, "minimized");
    w.fullscreen = flag(r, "fullscreen");
    w.maximizedH = flag(r, "maximized-horizontally");
    w.maximizedV = flag(r, "maximized-vertically");
    w.x11 = text(r, "client") == "x11";
    w.skipTaskbar = flag(r, "skip-taskbar");
    w.frame = rectValue(r.value(QStringLiteral("frame")));
    w.xid = id(r, "xid");
    w.monitor = integer(r, "monitor");
    w.workspace = r.contains(QStringLiteral("workspace")) ? integer(r, "workspace") : -1;
    return w;
}

ShellMonitor monitorFrom(const QVariantMap& r) {
    ShellMonitor m;
    m.index = integer(r, "index");
    m.connector = text(r, "connector");
    m.geometry = rectValue(r.value(QStringLiteral("geometry")));
    m.workArea = rectValue(r.value(QStringLiteral("work-area")));
    m.primary = flag(r, "primary");
    return m;
}

}  // namespace mavelorn::gnome
