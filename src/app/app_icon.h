// SPDX-License-Identifier: MIT
// The program's icons: the installed ones through the icon theme, the drawn glyph where none is.
#pragma once

#include <QIcon>
#include <string>

namespace mavelorn::AppIcon {

// Lets the icon theme look in an installed copy's data folder too (<prefix>/share): a prefix
// outside the system's data folders (/opt, a home folder) still finds its icons.
void addDataFolder(const std::string& folder);

// The application icon from the icon theme; the drawn zone glyph when it is not installed.
QIcon application();

// The tray image of a symbol name: the installed symbolic icon in place of the first glyph,
// the drawn glyph otherwise; a null icon for a name without one.
QIcon traySymbol(const std::string& name);

}  // namespace mavelorn::AppIcon
