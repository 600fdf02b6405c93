// SPDX-License-Identifier: MIT
// One QLoggingCategory per category of the debug log.
#include "backends/qt/qt_log.h"

#include <QLoggingCategory>
#include <QString>

#include "base/log.h"

namespace mavelorn::qt {

namespace {

const QLoggingCategory& category(log::Category c) {
    static QLoggingCategory app("mavelorn.app", QtWarningMsg), store("mavelorn.store", QtWarningMsg),
        placement("mavelorn.placement", QtWarningMsg), drag("mavelorn.drag", QtWarningMsg),
        keys("mavelorn.keys", QtWarningMsg), x11("mavelorn.x11", QtWarningMsg), kwin("mavelorn.kwin", QtWarningMsg),
        gnome("mavelorn.gnome", QtWarningMsg);
    switch (c) {
        case log::Category::app:
            return app;
        case log::Category::store:
            return store;
        case log::Category::placement:
            return placement;
        case log::Category::drag:
            return drag;
        case log::Category::keys:
            return keys;
        case log::Category::x11:
            return x11;
        case log::Category::kwin:
            return kwin;
        case log::Category::gnome:
            return gnome;
    }
    return app;
}

}  // namespace

void installLogSink() {
    log::setSink({[](log::Category c) { return category(c).isDebugEnabled(); },
                  [](log::Category c, std::string_view text) {
                      qCDebug(category(c)).noquote() << QString::fromUtf8(text.data(), qsizetype(text.size()));
                  }});
}

}  // namespace mavelorn::qt
