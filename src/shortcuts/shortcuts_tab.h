// SPDX-License-Identifier: MIT
// The Shortcuts tab: every action with its recorder and a "Clear" button, and a reset to the defaults.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <vector>

#include "kit/controls_kit.h"
#include "shortcuts/recorder_button.h"

namespace mavelorn {

class ShortcutsTab : public QObject {
    Q_OBJECT
public:
    // refreshAll brings every tab of the settings window up to date; the window passes its own.
    // isTaken tells whether another program holds an action's combination (the hot keys' registry).
    explicit ShortcutsTab(std::function<void()> refreshAll = {}, std::function<bool(ActionID)> isTaken = {});
    ~ShortcutsTab() override;

    // Every recorder that is not recording shows its action's shortcut, and rows whose
    // combination another program holds say so.
    void refresh();
    // Clears the shortcut of the row with that tag.
    void clearTapped(int tag);
    // All nineteen actions get their factory shortcuts back.
    void resetAll();

    TabView* view() const { return view_; }
    const std::vector<RecorderButton*>& recorders() const { return recorders_; }
    // Row i's "Taken by another program", shown while that action's combination is refused.
    const std::vector<QLabel*>& takenMarks() const { return taken_; }
    QScrollArea* scrollView() const { return scroll_; }
    QWidget* documentView() const { return document_; }

private:
    void build();
    void refreshAllTabs();

    QPointer<TabView> view_;
    std::vector<RecorderButton*> recorders_;
    std::vector<QLabel*> taken_;
    QScrollArea* scroll_ = nullptr;
    QWidget* document_ = nullptr;
    std::function<void()> refreshAll_;
    std::function<bool(ActionID)> isTaken_;
};

}  // namespace mavelorn
