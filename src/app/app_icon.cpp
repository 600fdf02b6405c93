// SPDX-License-Identifier: MIT
// Looking the icons up in the icon theme, falling back on the glyphs drawn in code.
#include "app/app_icon.h"

#include <QDir>
#include <QStringList>

#include "app/status_icon.h"
#include "model/action_id.h"

namespace mavelorn::AppIcon {

namespace {

// The icon theme's names of the application icon and of its symbolic variant for the tray.
QString applicationName() { return QString::fromUtf8(Config::appId); }
QString trayName() { return applicationName() + QStringLiteral("-symbolic"); }

}  // namespace

void addDataFolder(const std::string& folder) {
    const QString icons = QString::fromStdString(folder) + QStringLiteral("/icons");
    QStringList paths = QIcon::themeSearchPaths();
    if (paths.contains(icons) || !QDir(icons).exists()) return;
    paths.prepend(icons);
    QIcon::setThemeSearchPaths(paths);
}

QIcon application() {
    if (QIcon::hasThemeIcon(applicationName())) return QIcon::fromTheme(applicationName());
    return StatusIcon::symbol(StatusIcon::symbolNames().front());
}

QIcon traySymbol(const std::string& name) {
    if (name == StatusIcon::symbolNames().front() && QIcon::hasThemeIcon(trayName()))
        return QIcon::fromTheme(trayName());
    return StatusIcon::symbol(name);
}

}  // namespace mavelorn::AppIcon
