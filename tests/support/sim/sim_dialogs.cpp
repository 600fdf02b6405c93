// SPDX-License-Identifier: MIT
// Scripted answers to alerts and the application chooser.
#include "support/sim/sim_dialogs.h"

namespace mavelorn::sim {

AlertAnswer SimDialogs::runAlert(const AlertSpec& spec) {
    alerts.push_back(spec);
    if (onAlert) onAlert(spec);
    std::vector<bool> asShown;
    for (const AlertChoice& c : spec.choices) asShown.push_back(c.checked);
    if (answers.empty()) return AlertAnswer{0, spec.fieldText, asShown};
    AlertAnswer a = answers.front();
    answers.pop_front();
    // Choices the answer leaves out stay as they were shown.
    for (std::size_t i = a.choices.size(); i < asShown.size(); ++i) a.choices.push_back(asShown[i]);
    return a;
}

std::optional<ChosenApp> SimDialogs::chooseApplication(const std::string& confirmTitle) {
    chooserTitles.push_back(confirmTitle);
    if (chooserAnswers.empty()) return std::nullopt;
    auto a = chooserAnswers.front();
    chooserAnswers.pop_front();
    return a;
}

std::optional<std::string> SimDialogs::applicationName(const std::string& appClass) {
    auto it = installedApps.find(appClass);
    if (it == installedApps.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> SimDialogs::chooseFileToSave(const std::string& title, const std::string& suggested) {
    filePanels.push_back(title + ": " + suggested);
    if (fileAnswers.empty()) return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

std::optional<std::string> SimDialogs::chooseFileToOpen(const std::string& title) {
    filePanels.push_back(title);
    if (fileAnswers.empty()) return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

}  // namespace mavelorn::sim
