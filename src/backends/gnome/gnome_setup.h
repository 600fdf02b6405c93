// SPDX-License-Identifier: MIT
// The extension as a user meets it: enabled at the first start in a GNOME session, checked that
// it runs, and, where it does not, the reason named with what to do.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "backends/gnome/gnome_link.h"

class QMessageBox;

namespace mavelorn::gnome {

// What the shell's extension service says of our extension (GetExtensionInfo's state).
enum class ExtensionState {
    unknown,    // the shell has not seen it: installed after the shell started, or not at all
    active,     // enabled and running
    inactive,   // switched off
    error,      // it failed to start
    outOfDate,  // it does not name this shell's version
    other       // downloading, starting, stopping
};
ExtensionState extensionStateOf(double shellState, bool known);

// What the program tells the user while the extension does not serve it; absent while it does.
// shellVersion may be empty; error is the shell's word on a failed start.
struct SetupNotice {
    std::string title, text;
    bool offerSwitchOn = false;  // a button switches it on
};
std::optional<SetupNotice> noticeFor(ExtensionState state, const std::string& uuid, const std::string& error,
                                     const std::string& shellVersion, bool buildTreeLinked);
// The extension running in the shell speaks another version of the interface.
SetupNotice outdatedNotice(unsigned running, unsigned wanted);

// The build tree's copy of the extension put where the shell looks for the user's extensions
// (a link to it); false when something of the user's stands there already. linked tells whether
// the link was made now.
bool linkBuildTreeExtension(const std::string& source, const std::string& userExtensions, const std::string& uuid,
                            bool* linked);
// ~/.local/share/gnome-shell/extensions, or XDG_DATA_HOME's.
std::string userExtensionFolder();

class ExtensionSetup : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::string uuid;
        bool firstStart = false;       // the program never enabled the extension before
        bool buildTreeLinked = false;  // the build tree's copy was linked into the user's folder now
        double timeout = 1.0;
        std::function<void()> enabled;  // the program enabled it: remember that
    };
    ExtensionSetup(Link& link, Options options);
    ~ExtensionSetup() override;

    // Asks the shell about the extension once the link has had a moment to find it; again
    // whenever the link loses it or finds it outdated.
    void start();

    // Where the notice goes; a small window of its own unless replaced. Called with none when
    // the extension runs again, to take it away.
    std::function<void(const std::optional<SetupNotice>&)> tell;

    // What was told last, for the tests.
    const std::optional<SetupNotice>& told() const { return told_; }

private:
    void check();
    void answered(const QVariantMap& info, bool ok);
    void enable();
    void show(const std::optional<SetupNotice>& n);

    Link& link_;
    Options options_;
    bool enabling_ = false;
    std::uint64_t checks_ = 0;
    std::optional<SetupNotice> told_;
    QPointer<QMessageBox> box_;
};

}  // namespace mavelorn::gnome
