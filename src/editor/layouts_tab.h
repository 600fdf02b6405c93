// SPDX-License-Identifier: MIT
// The Layouts tab: choose, save and delete layouts, shape the zones, set one zone's values and
// shortcut, and undo and redo every change.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>

#include "editor/layouts_history.h"
#include "editor/zone_editor_view.h"
#include "kit/controls_kit.h"
#include "model/layout_settings.h"
#include "shortcuts/recorder_button.h"

namespace mavelorn {

class LayoutsTab;

// The tab's view. Ctrl+Z and Ctrl+Shift+Z that no control inside took undo and redo the tab's
// changes, and so do the window's Undo and Redo commands, which look for these slots from the
// focused control up.
class LayoutsView : public TabView {
    Q_OBJECT
public:
    explicit LayoutsView(LayoutsTab* tab) : tab_(tab) {}
public slots:
    void undo();
    void redo();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    LayoutsTab* tab_;
};

// A zone's number field. Its undo and redo are the tab's, since every value typed changes the
// zone: a text undo of its own would leave the zone as typed.
class ZoneField : public QLineEdit {
    Q_OBJECT
public:
    explicit ZoneField(LayoutsTab* tab) : tab_(tab) {}
public slots:
    void undo();
    void redo();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    LayoutsTab* tab_;
};

class LayoutsTab : public QObject {
    Q_OBJECT
public:
    // Tags of the layout chooser's items besides the built-in indexes.
    static constexpr int customTag = -1;
    static constexpr int separatorTag = -2;
    static constexpr int userLayoutTagBase = 1000;
    // How far down and right an added zone moves from one it would cover exactly, in percent.
    static constexpr double addZoneStep = 5;

    // refreshAll brings every tab of the settings window up to date; the window passes its own.
    explicit LayoutsTab(std::function<void()> refreshAll = {});
    ~LayoutsTab() override;

    // Brings every control up to date with the settings.
    void refresh();

    // Control actions.
    void layoutChosen();
    void saveLayout();
    void deleteLayout();
    void gridChosen();
    void segmentChosen();
    void enabledToggled();
    void addZone();
    void clearHotkey();
    // Which monitor's layout the tab shows, with several monitors.
    void monitorChosen();
    // The layout shortcut of the chosen layout, and layout documents.
    void clearLayoutShortcut();
    void exportLayout();
    void importLayout();
    // Field callbacks: every keystroke, and leaving a field.
    void controlTextDidChange();
    void controlTextDidEndEditing();
    // Takes the tab's last change back, or makes the last one taken back again; a value being
    // typed counts as made first. Nothing when there is none.
    void undo();
    void redo();

    TabView* view() const { return view_; }
    QComboBox* popup() const { return popup_; }
    QPushButton* deleteLayoutButton() const { return deleteLayoutButton_; }
    ZoneEditorView* editor() const { return editor_; }
    QComboBox* gridPopup() const { return gridPopup_; }
    QButtonGroup* segments() const { return segments_; }
    QCheckBox* enabledBox() const { return enabledBox_; }
    RecorderButton* recorder() const { return recorder_; }
    QPushButton* addZoneButton() const { return addZoneButton_; }
    const std::array<QLineEdit*, 4>& fields() const { return fields_; }
    QComboBox* monitorPopup() const { return monitorPopup_; }
    RecorderButton* layoutRecorder() const { return layoutRecorder_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* importButton() const { return importButton_; }
    int selected() const { return selected_; }
    // What is wrong with a typed value, beside the fields; hidden while they are good.
    QLabel* fieldMessage() const { return fieldMessage_; }
    const LayoutsHistory& history() const { return history_; }

private:
    void build();
    void rebuildPopup();
    void syncSelection();
    void selectZone(int i);
    void refreshFields();
    void refreshAllTabs();
    void rebuildMonitors();
    // Every change the tab makes ends here: a step of the history, then saved and (unless the
    // change is the editor's grid alone) announced.
    void changed(bool announce = true);
    void recordStep();
    LayoutsPlace place() const;
    void showPlace(const LayoutsPlace& where);
    // The zone with the typed value of field i, checked against the others as they were when
    // the typing began; absent when the text is no value that fits, and the message says why.
    std::optional<Zone> typedZone(int i);
    // The layout the chooser shows: a built-in or saved one, none for "Custom (current)".
    std::optional<LayoutRef> shownLayout() const;

    QPointer<TabView> view_;
    QComboBox* popup_ = nullptr;
    QPushButton* deleteLayoutButton_ = nullptr;
    ZoneEditorView* editor_ = nullptr;
    QComboBox* gridPopup_ = nullptr;
    QButtonGroup* segments_ = nullptr;
    QCheckBox* enabledBox_ = nullptr;
    RecorderButton* recorder_ = nullptr;
    QPushButton* addZoneButton_ = nullptr;
    std::array<QLineEdit*, 4> fields_{};
    QLabel* monitorLabel_ = nullptr;
    QComboBox* monitorPopup_ = nullptr;
    RecorderButton* layoutRecorder_ = nullptr;
    QPushButton* layoutClear_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QLabel* fieldMessage_ = nullptr;
    int selected_ = 0;

    std::array<bool, 4> editing_{};  // the user is typing in that field
    Zone typingFrom_;                // the zone as it was when the typing began
    LayoutsHistory history_;
    std::function<void()> refreshAll_;
};

}  // namespace mavelorn
