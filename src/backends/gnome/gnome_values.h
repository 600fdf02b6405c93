// SPDX-License-Identifier: MIT
// The interface's values as Qt's D-Bus types carry them, read into the mirror's records.
#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <vector>

#include "backends/gnome/gnome_mirror.h"

namespace mavelorn::gnome {

// A (iiii) frame and a (ii) point as they arrive in a reply, a record or a signal; zero for a
// value of another shape.
Rect rectValue(const QVariant& v);
Point pointValue(const QVariant& v);
// An aa{sv} list; an at list.
QList<QVariantMap> recordsValue(const QVariant& v);
std::vector<std::uint64_t> idsValue(const QVariant& v);

ShellWindow windowFrom(const QVariantMap& record);
ShellMonitor monitorFrom(const QVariantMap& record);

}  // namespace mavelorn::gnome
