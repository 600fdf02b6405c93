// SPDX-License-Identifier: MIT
// gsettings writes through the session's dconf service as the Settings app does, so the shell
// follows at once; the program keeps no GSettings schema of its own.
#include "backends/gnome/gnome_tiling.h"

#include <QProcess>
#include <QStringList>

namespace mavelorn::gnome {

namespace {

std::optional<QString> gsettings(const QStringList& args, double timeout) {
    QProcess p;
    p.setProgram(QStringLiteral("gsettings"));
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    const int ms = static_cast<int>(timeout * 1000);
    if (!p.waitForStarted(ms)) return std::nullopt;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(ms);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

std::optional<bool> mutterEdgeTiling(double timeout) {
    const auto out =
        gsettings({QStringLiteral("get"), QStringLiteral("org.gnome.mutter"), QStringLiteral("edge-tiling")}, timeout);
    if (!out) return std::nullopt;
    if (*out == QStringLiteral("true")) return true;
    if (*out == QStringLiteral("false")) return false;
    return std::nullopt;
}

bool setMutterEdgeTiling(bool on, double timeout) {
    return gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.mutter"), QStringLiteral("edge-tiling"),
                      on ? QStringLiteral("true") : QStringLiteral("false")},
                     timeout)
        .has_value();
}

}  // namespace mavelorn::gnome
