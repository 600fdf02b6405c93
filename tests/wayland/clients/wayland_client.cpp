// SPDX-License-Identifier: MIT
// The tests' native Wayland client: one plain Qt window with a title and an application id,
// any size, closed by the compositor.
#include <QApplication>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const char* title = "wayland client";
    const char* appId = "mavelorn-wayland-client";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--title") == 0)
            title = argv[++i];
        else if (std::strcmp(argv[i], "--app-id") == 0)
            appId = argv[++i];
    }
    QApplication app(argc, argv);
    // Qt gives the desktop file name as the window's application id.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(appId));
    QWidget w;
    w.setWindowTitle(QString::fromUtf8(title));
    w.resize(400, 300);
    w.show();
    return app.exec();
}
