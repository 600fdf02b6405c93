// SPDX-License-Identifier: MIT
// The General tab: login item, spacing, drag to snap, ignored apps, app memory and the window manager.
#pragma once

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <optional>
#include <string>

#include "kit/controls_kit.h"
#include "seams/notification_center.h"

namespace mavelorn {

// A horizontal slider over a range of doubles, in steps of a hundredth.
class ValueSlider : public QSlider {
    Q_OBJECT
public:
    ValueSlider(double minimum, double maximum, QWidget* parent = nullptr);
    double doubleValue() const { return value() / double(scale); }
    void setDoubleValue(double v);

private:
    static constexpr int scale = 100;
};

class GeneralTab;

// The ignored-apps list asks the tab for its rows, as a table asks its data source.
class IgnoredAppsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit IgnoredAppsModel(GeneralTab* tab) : QAbstractListModel(), tab_(tab) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void reloadData();

private:
    GeneralTab* tab_;
};

class GeneralTab : public QObject {
    Q_OBJECT
public:
    GeneralTab();
    ~GeneralTab() override;

    // Copies the settings and the platform's state into the controls.
    void refresh();

    // Control actions.
    void loginToggled();
    void spacingChanged();
    void dragToggled();
    void triggerChosen();
    void edgeToggled();
    void togetherToggled();
    void rememberToggled();
    void workspaceToggled();
    void forgetApps();
    void addIgnored();
    void removeIgnored();

    // Table data source.
    int numberOfRows() const;
    std::optional<std::string> objectValue(int row) const;

    TabView* view() const { return view_; }
    QCheckBox* loginBox() const { return loginBox_; }
    ValueSlider* gapSlider() const { return gapSlider_; }
    QLabel* gapLabel() const { return gapLabel_; }
    ValueSlider* marginSlider() const { return marginSlider_; }
    QLabel* marginLabel() const { return marginLabel_; }
    QCheckBox* dragBox() const { return dragBox_; }
    QCheckBox* workspaceBox() const { return workspaceBox_; }
    QComboBox* triggerPopup() const { return triggerPopup_; }
    QCheckBox* edgeBox() const { return edgeBox_; }
    QCheckBox* togetherBox() const { return togetherBox_; }
    QListView* table() const { return table_; }
    QLabel* accLabel() const { return accLabel_; }
    QLabel* shiftNote() const { return shiftNote_; }
    QCheckBox* rememberBox() const { return rememberBox_; }
    QPushButton* forgetButton() const { return forgetButton_; }

private:
    void build();
    void showSpacing();
    // The forget button's count, also while the window is open and an app is remembered.
    void showRemembered();
    // Shown where the window manager sticks windows to edges while Shift is the trigger.
    void showShiftNote();
    std::string displayName(const std::string& appClass) const;

    QPointer<TabView> view_;
    QCheckBox* loginBox_ = nullptr;
    ValueSlider* gapSlider_ = nullptr;
    QLabel* gapLabel_ = nullptr;
    ValueSlider* marginSlider_ = nullptr;
    QLabel* marginLabel_ = nullptr;
    QCheckBox* dragBox_ = nullptr;
    QComboBox* triggerPopup_ = nullptr;
    QCheckBox* edgeBox_ = nullptr;
    QCheckBox* togetherBox_ = nullptr;
    QListView* table_ = nullptr;
    QLabel* accLabel_ = nullptr;
    QLabel* shiftNote_ = nullptr;
    QCheckBox* rememberBox_ = nullptr;
    QCheckBox* workspaceBox_ = nullptr;
    QPushButton* forgetButton_ = nullptr;
    IgnoredAppsModel* model_ = nullptr;
    NotificationCenter* notifications_ = nullptr;
    NotificationCenter::Token rememberedToken_ = 0;
};

}  // namespace mavelorn
