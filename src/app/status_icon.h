// SPDX-License-Identifier: MIT
// The tray icon drawn in code: zone glyphs that read on light and dark panels, and a text fallback.
#pragma once

#include <QIcon>
#include <QString>
#include <string>
#include <vector>

namespace mavelorn::StatusIcon {

// The glyphs in the order they are tried: three zones, a 2 by 2 grid, three columns.
const std::vector<std::string>& symbolNames();
// The glyph of that name at the usual tray sizes; a null icon for a name it does not know.
QIcon symbol(const std::string& name);
// A short title drawn as an icon, for a tray that can show nothing else.
QIcon titleIcon(const QString& title);
// The look of a paused program: the icon in greys with a pause badge, as plain on any panel.
QIcon paused(const QIcon& icon);

}  // namespace mavelorn::StatusIcon
