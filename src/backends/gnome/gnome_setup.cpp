// SPDX-License-Identifier: MIT
// Every question goes to the shell's extension service without waiting; the answers decide what
// the user is told. Nothing is switched on but at the first start, or by the user's button.
#include "backends/gnome/gnome_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "backends/gnome/gnome_log.h"
#include "base/l10n.h"
#include "model/config.h"

namespace mavelorn::gnome {

namespace {

namespace fs = std::filesystem;

QDBusMessage extensions(const char* method, const QString& uuid) {
    QDBusMessage m =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.gnome.Shell.Extensions"), QString::fromUtf8(method));
    m << uuid;
    return m;
}

void whenDone(const QDBusPendingCall& call, QObject* context, std::function<void(const QDBusMessage&)> then) {
    auto* w = new QDBusPendingCallWatcher(call, context);
    QObject::connect(w, &QDBusPendingCallWatcher::finished, context, [w, then = std::move(then)] {
        then(w->reply());
        w->deleteLater();
    });
}

}  // namespace

ExtensionState extensionStateOf(double s, bool known) {
    if (!known) return ExtensionState::unknown;
    switch (static_cast<int>(s)) {
        case 1:
            return ExtensionState::active;
        case 2:
        case 6:
            return ExtensionState::inactive;  // switched off, or loaded and never switched on
        case 3:
            return ExtensionState::error;
        case 4:
            return ExtensionState::outOfDate;
        case 99:
            return ExtensionState::unknown;  // uninstalled while the shell runs
        default:
            return ExtensionState::other;
    }
}

std::optional<SetupNotice> noticeFor(ExtensionState state, const std::string& uuid, const std::string& error,
                                     const std::string& shellVersion, bool buildTreeLinked) {
    const std::string app = Config::appName;
    SetupNotice n;
    switch (state) {
        case ExtensionState::active:
        case ExtensionState::other:
            return std::nullopt;
        case ExtensionState::unknown:
            n.title =
                l10n::arg(l10n::translate("mavelorn::GnomeSetup", "%1 starts working after the next login"), {app});
            n.text = (buildTreeLinked ? l10n::arg(l10n::translate("mavelorn::GnomeSetup",
                                                                  "%1 has put the extension of this build into %2."),
                                                  {app, userExtensionFolder()}) +
                                            " "
                                      : std::string()) +
                     l10n::arg(l10n::translate("mavelorn::GnomeSetup",
                                               "GNOME Shell has not loaded %1's GNOME Shell extension yet: on "
                                               "Wayland it looks for new extensions only when it starts, at "
                                               "login. Log out and log in again, and %1 starts working."),
                               {app});
            return n;
        case ExtensionState::inactive:
            n.title =
                l10n::arg(l10n::translate("mavelorn::GnomeSetup", "%1's GNOME Shell extension is switched off"), {app});
            //: %2 is the command's argument, the extension's id.
            n.text = l10n::arg(l10n::translate("mavelorn::GnomeSetup",
                                               "Without it %1 cannot place windows, hold its shortcuts or show its "
                                               "menu. Switch it on here, in the Extensions app, or with the "
                                               "command: gnome-extensions enable %2"),
                               {app, uuid});
            n.offerSwitchOn = true;
            return n;
        case ExtensionState::error:
            n.title =
                l10n::arg(l10n::translate("mavelorn::GnomeSetup", "%1's GNOME Shell extension failed to start"), {app});
            //: %1 is what GNOME Shell says, %2 the program.
            n.text =
                l10n::arg(l10n::translate("mavelorn::GnomeSetup",
                                          "GNOME Shell says: %1. Reinstall %2, then log out and log in again."),
                          {error.empty() ? l10n::translate("mavelorn::GnomeSetup", "no reason given") : error, app});
            return n;
        case ExtensionState::outOfDate:
            n.title = l10n::arg(
                l10n::translate("mavelorn::GnomeSetup", "%1's GNOME Shell extension does not support this GNOME"),
                {app});
            //: %1 is "GNOME Shell" and its version, %2 the program.
            n.text = l10n::arg(l10n::translate("mavelorn::GnomeSetup",
                                               "%1 does not load it. Install the %2 package made for this system, "
                                               "then log out and log in again."),
                               {"GNOME Shell" + (shellVersion.empty() ? std::string() : " " + shellVersion), app});
            return n;
    }
    return std::nullopt;
}

SetupNotice outdatedNotice(unsigned running, unsigned wanted) {
    const std::string app = Config::appName;
    SetupNotice n;
    n.title = l10n::arg(l10n::translate("mavelorn::GnomeSetup", "GNOME Shell runs an extension of another %1"), {app});
    n.text = l10n::arg(l10n::translate("mavelorn::GnomeSetup",
                                       "The extension GNOME Shell has loaded speaks version %1 of its interface; "
                                       "this %2 needs version %3. GNOME Shell loads the installed extension at "
                                       "login: log out and log in again."),
                       {std::to_string(running), app, std::to_string(wanted)});
    return n;
}

std::string userExtensionFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string base = data && *data ? data : std::string(home ? home : "") + "/.local/share";
    return base + "/gnome-shell/extensions";
}

bool linkBuildTreeExtension(const std::string& source, const std::string& userExtensions, const std::string& uuid,
                            bool* linked) {
    if (linked) *linked = false;
    std::error_code ec;
    const fs::path target = fs::path(userExtensions) / uuid;
    const auto status = fs::symlink_status(target, ec);
    if (fs::is_symlink(status)) {
        // A link is a build tree's (the package installs no such thing): it points at this one now.
        if (fs::read_symlink(target, ec) == fs::path(source)) return true;
        fs::remove(target, ec);
    } else if (fs::exists(status)) {
        return false;  // a copy of the user's own
    }
    fs::create_directories(userExtensions, ec);
    fs::create_directory_symlink(source, target, ec);
    if (ec) return false;
    if (linked) *linked = true;
    return true;
}

ExtensionSetup::ExtensionSetup(Link& link, Options options) : link_(link), options_(std::move(options)) {
    tell = [this](const std::optional<SetupNotice>& n) {
        if (box_) box_->close();
        if (!n) return;
        // Not modal and not waited for: the program goes on and works as soon as the extension runs.
        auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(n->title),
                                    QString::fromStdString(n->text), QMessageBox::Close);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        if (n->offerSwitchOn) {
            QPushButton* on = box->addButton(QCoreApplication::translate("mavelorn::GnomeSetup", "Switch On"),
                                             QMessageBox::AcceptRole);
            box->setDefaultButton(on);
            connect(on, &QPushButton::clicked, this, [this] { enable(); });
        }
        box->show();
        box_ = box;
    };
}

ExtensionSetup::~ExtensionSetup() {
    if (box_) box_->close();
}

void ExtensionSetup::start() {
    link_.setStateChanged([this] {
        switch (link_.state()) {
            case Link::State::live:
                show(std::nullopt);
                break;
            case Link::State::outdated:
                show(outdatedNotice(link_.versions() ? link_.versions()->interface : 0, Link::interfaceVersion));
                break;
            case Link::State::absent:
                check();
                break;
            case Link::State::starting:
                break;
        }
    });
    check();
}

void ExtensionSetup::check() {
    if (link_.state() == Link::State::live || link_.state() == Link::State::starting) return;
    const std::uint64_t n = ++checks_;
    whenDone(
        QDBusConnection::sessionBus().asyncCall(extensions("GetExtensionInfo", QString::fromStdString(options_.uuid)),
                                                static_cast<int>(options_.timeout * 1000)),
        this, [this, n](const QDBusMessage& r) {
            if (n != checks_) return;
            const bool ok = r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty();
            answered(ok ? qdbus_cast<QVariantMap>(r.arguments().at(0)) : QVariantMap{}, ok);
        });
}

void ExtensionSetup::answered(const QVariantMap& info, bool ok) {
    if (link_.state() == Link::State::live || link_.state() == Link::State::starting) return show(std::nullopt);
    if (link_.state() == Link::State::outdated) return;
    if (!ok) {
        debug([] { return "GNOME Shell did not say how the extension is"; });
        return;
    }
    const auto state = extensionStateOf(info.value(QStringLiteral("state")).toDouble(), !info.isEmpty());
    debug([&] { return "the extension's state: " + std::to_string(info.value(QStringLiteral("state")).toInt()); });
    if (state == ExtensionState::inactive && options_.firstStart && !enabling_) {
        // The first start in a GNOME session switches it on; later the user's choice stands.
        options_.firstStart = false;
        return enable();
    }
    const std::string shellVersion = link_.versions() ? link_.versions()->shell : std::string();
    show(noticeFor(state, options_.uuid, info.value(QStringLiteral("error")).toString().toStdString(), shellVersion,
                   options_.buildTreeLinked));
}

void ExtensionSetup::enable() {
    enabling_ = true;
    debug([] { return "switching the extension on"; });
    whenDone(
        QDBusConnection::sessionBus().asyncCall(extensions("EnableExtension", QString::fromStdString(options_.uuid)),
                                                static_cast<int>(options_.timeout * 1000)),
        this, [this](const QDBusMessage& r) {
            enabling_ = false;
            if (r.type() == QDBusMessage::ReplyMessage && options_.enabled) options_.enabled();
            // Whether it runs now is asked, not assumed.
            check();
        });
}

void ExtensionSetup::show(const std::optional<SetupNotice>& n) {
    const bool same = (!n && !told_) || (n && told_ && n->title == told_->title && n->text == told_->text);
    if (same) return;
    told_ = n;
    if (n) std::fprintf(stderr, "mavelorn: %s. %s\n", n->title.c_str(), n->text.c_str());
    if (tell) tell(n);
}

}  // namespace mavelorn::gnome
