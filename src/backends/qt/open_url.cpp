// SPDX-License-Identifier: MIT
// QDesktopServices as the opener of addresses.
#include "backends/qt/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace mavelorn::qt {

bool openURLOnDesktop(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty()) return false;
    // Only the schemes a desktop has handlers for: anything else (such as another system's
    // settings address) would leave the opener guessing, or start some program for it.
    const QString scheme = u.scheme().toLower();
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    return QDesktopServices::openUrl(u);
}

}  // namespace mavelorn::qt
