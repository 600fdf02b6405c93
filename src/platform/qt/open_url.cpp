// QDesktopServices as the opener of addresses.
#include "platform/qt/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace mavelorn::qt {

bool openURLOnDesktop(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(u);
}

}  // namespace mavelorn::qt
