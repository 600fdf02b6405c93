// SPDX-License-Identifier: MIT
// The real dialogs: plain-text message boxes and a chooser over the installed applications.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backends/posix/desktop_entries.h"
#include "seams/dialogs.h"

namespace mavelorn::qt {

class QtDialogs : public Dialogs {
public:
    // Applications come from the given folders, by default the user's XDG data folders.
    explicit QtDialogs(std::vector<std::string> applicationFolders = posix::applicationFolders());

    // Raises the program's visible windows and gives the focus to the frontmost one.
    void activateApp() override;
    // Title and text are shown as plain text, never as markup, laid out as the settings tabs
    // are, with the field or the choices under the text. Buttons stand in the given order, the
    // first is the default (Enter); Escape and closing the box choose the last one. A box that
    // is not modal leaves the other windows usable while it waits.
    AlertAnswer runAlert(const AlertSpec& spec) override;
    // A list of the installed applications with a filter; the confirm button bears confirmTitle.
    std::optional<ChosenApp> chooseApplication(const std::string& confirmTitle) override;
    std::optional<std::string> applicationName(const std::string& appClass) override;
    // File panels for layout documents (*.json), starting in the home folder.
    std::optional<std::string> chooseFileToSave(const std::string& title, const std::string& suggested) override;
    std::optional<std::string> chooseFileToOpen(const std::string& title) override;

private:
    // Read on first use; the chooser reads afresh, so applications installed meanwhile appear.
    const std::vector<posix::DesktopEntry>& catalog(bool reload = false);

    std::vector<std::string> folders_;
    std::optional<std::vector<posix::DesktopEntry>> catalog_;
};

}  // namespace mavelorn::qt
