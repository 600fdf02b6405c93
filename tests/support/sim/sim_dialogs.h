// SPDX-License-Identifier: MIT
// Simulated dialogs: alerts are recorded and answered from a script, like a user would.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "seams/dialogs.h"

namespace mavelorn::sim {

class SimDialogs : public Dialogs {
public:
    void activateApp() override { ++activations; }
    AlertAnswer runAlert(const AlertSpec& spec) override;
    std::optional<ChosenApp> chooseApplication(const std::string& confirmTitle) override;
    std::optional<std::string> applicationName(const std::string& appClass) override;
    std::optional<std::string> chooseFileToSave(const std::string& title, const std::string& suggested) override;
    std::optional<std::string> chooseFileToOpen(const std::string& title) override;

    // Answers for the next alerts, in order; without one, the first button is chosen. Choices an
    // answer does not give stay as the alert showed them.
    std::deque<AlertAnswer> answers;
    // Called while an alert is up (after it is recorded), for tests that act during it.
    std::function<void(const AlertSpec&)> onAlert;
    std::vector<AlertSpec> alerts;  // every alert shown, in order
    int activations = 0;

    std::deque<std::optional<ChosenApp>> chooserAnswers;  // empty: the user cancels
    std::vector<std::string> chooserTitles;
    std::map<std::string, std::string> installedApps;  // window class -> name

    std::deque<std::optional<std::string>> fileAnswers;  // empty: the user cancels
    std::vector<std::string> filePanels;                 // titles, with the suggested name after a save's
};

}  // namespace mavelorn::sim
