// SPDX-License-Identifier: MIT
// Seam: modal alerts, the application chooser and bringing the program to the front.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mavelorn {

// A box the user ticks or leaves, under the alert's text: an offer made beside a message.
struct AlertChoice {
    std::string text;
    bool checked = true;
    friend bool operator==(const AlertChoice&, const AlertChoice&) = default;
};

struct AlertSpec {
    std::string title;                 // message text
    std::string text;                  // informative text, shown as plain text
    std::vector<std::string> buttons;  // first is the default; none means one "OK"
    bool hasTextField = false;
    std::string fieldText;
    std::vector<AlertChoice> choices;
    // False for a message that must not hold up the rest of the program (the tray menu, the
    // settings window) while it waits for its answer.
    bool modal = true;
};

struct AlertAnswer {
    int button = 0;  // index into the buttons, 0 = first
    std::string fieldText;
    std::vector<bool> choices = {};  // each choice as the user left it, in order
};

struct ChosenApp {
    std::optional<std::string> appClass;  // the window class its windows give
    std::string name;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void activateApp() = 0;
    virtual AlertAnswer runAlert(const AlertSpec& spec) = 0;
    // Absent when the user cancels.
    virtual std::optional<ChosenApp> chooseApplication(const std::string& confirmTitle) = 0;
    // The readable name of an installed application by its window class; absent when none has it.
    virtual std::optional<std::string> applicationName(const std::string& appClass) = 0;
    // A path to write a file of this kind to (suggested is a file name), or one to read; absent
    // when the user cancels. A platform without file panels gives none.
    virtual std::optional<std::string> chooseFileToSave(const std::string& title, const std::string& suggested) {
        (void)title, (void)suggested;
        return std::nullopt;
    }
    virtual std::optional<std::string> chooseFileToOpen(const std::string& title) {
        (void)title;
        return std::nullopt;
    }
};

}  // namespace mavelorn
