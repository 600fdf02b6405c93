// SPDX-License-Identifier: MIT
// Reading and writing the interface's structures through QDBusArgument.
#include "support/shell_values.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& a, const mavelorn::gnome::OverlayItem& item) {
    a.beginStructure();
    a.beginStructure();
    a << item.rect.x << item.rect.y << item.rect.w << item.rect.h;
    a.endStructure();
    a << item.lit << item.label;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, mavelorn::gnome::OverlayItem& item) {
    a.beginStructure();
    a.beginStructure();
    a >> item.rect.x >> item.rect.y >> item.rect.w >> item.rect.h;
    a.endStructure();
    a >> item.lit >> item.label;
    a.endStructure();
    return a;
}

namespace mavelorn::gnome {

void registerShellTypes() {
    static const bool once = [] {
        qDBusRegisterMetaType<OverlayItem>();
        qDBusRegisterMetaType<OverlayItems>();
        qDBusRegisterMetaType<Records>();
        return true;
    }();
    (void)once;
}

Rect rectOf(const QVariant& v) {
    Rect r;
    if (!v.canConvert<QDBusArgument>()) return r;
    const QDBusArgument a = v.value<QDBusArgument>();
    a.beginStructure();
    a >> r.x >> r.y >> r.w >> r.h;
    a.endStructure();
    return r;
}

std::pair<int, int> pointOf(const QVariant& v) {
    int x = 0, y = 0;
    if (!v.canConvert<QDBusArgument>()) return {x, y};
    const QDBusArgument a = v.value<QDBusArgument>();
    a.beginStructure();
    a >> x >> y;
    a.endStructure();
    return {x, y};
}

Records mapsOf(const QVariant& v) {
    Records out;
    if (!v.canConvert<QDBusArgument>()) return out;
    const QDBusArgument a = v.value<QDBusArgument>();
    a.beginArray();
    while (!a.atEnd()) {
        QVariantMap m;
        a >> m;
        out << m;
    }
    a.endArray();
    return out;
}

}  // namespace mavelorn::gnome
