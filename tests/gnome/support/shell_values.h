// SPDX-License-Identifier: MIT
// The values of org.mavelorn.Shell1 as Qt's D-Bus types carry them: frames, window and monitor
// records, overlay items, menu rows.
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "support/gnome_session.h"

namespace mavelorn::gnome {

struct OverlayItem {
    Rect rect;
    bool lit = false;
    QString label;
};
using OverlayItems = QList<OverlayItem>;
using Records = QList<QVariantMap>;

// Registers the types above with Qt's D-Bus marshalling; once per process.
void registerShellTypes();

// A (iiii) frame, a (ii) point, an aa{sv} list, as they arrive in a reply or a signal.
Rect rectOf(const QVariant& v);
std::pair<int, int> pointOf(const QVariant& v);
Records mapsOf(const QVariant& v);

}  // namespace mavelorn::gnome

QDBusArgument& operator<<(QDBusArgument& a, const mavelorn::gnome::OverlayItem& item);
const QDBusArgument& operator>>(const QDBusArgument& a, mavelorn::gnome::OverlayItem& item);

Q_DECLARE_METATYPE(mavelorn::gnome::OverlayItem)
