// SPDX-License-Identifier: MIT
// Building the General tab and its handlers; each control writes its setting at once.
#include "settings/general_tab.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/store.h"
#include "platform/services.h"
#include "system/login_item.h"
#include "system/permissions.h"

namespace mavelorn {

namespace {

constexpr const char* edgeNote =
    "Edges give halves, corners give quarters, the top edge maximizes. macOS has its own edge tiling (System "
    "Settings > Desktop & Dock); turn one of the two off to avoid double snapping.";

struct TriggerItem {
    const char* title;
    const char* value;
};
constexpr TriggerItem triggerItems[] = {
    {"Shift", "shift"}, {"Ctrl", "control"}, {"Alt", "option"}, {"Super", "command"}, {"Nothing (always)", "always"}};

// The value truncated toward zero and " px". A value beyond what a whole number can hold (only a
// hand-edited record has one) is shown in exponent form rather than as hundreds of digits.
QString pixels(double v) {
    const double t = std::trunc(v);
    char buf[64];
    if (std::abs(t) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld px", static_cast<long long>(t));
    else
        std::snprintf(buf, sizeof buf, "%g px", t);
    return buf;
}

QString appText(const std::string& a, const std::string& b = {}) { return QString::fromStdString(a + b); }

}  // namespace

ValueSlider::ValueSlider(double minimum, double maximum, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(static_cast<int>(std::lround(minimum * scale)), static_cast<int>(std::lround(maximum * scale)));
    setSingleStep(scale);
    setPageStep(5 * scale);
}

void ValueSlider::setDoubleValue(double v) {
    const double clamped = std::clamp(v * scale, double(minimum()), double(maximum()));
    setValue(static_cast<int>(std::lround(clamped)));
}

int IgnoredAppsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tab_->numberOfRows(); }

QVariant IgnoredAppsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (auto text = tab_->objectValue(index.row())) return QString::fromStdString(*text);
    return {};
}

void IgnoredAppsModel::reloadData() {
    beginResetModel();
    endResetModel();
}

GeneralTab::GeneralTab() : view_(new FlippedView(QRect(0, 0, 780, 480))) { build(); }

// The view may sit in the settings window by now; deleting it takes it out of there too.
GeneralTab::~GeneralTab() {
    delete view_.data();
    delete model_;
}

void GeneralTab::build() {
    const std::string app = Config::appName;
    auto checkbox = [this](const QString& text, const QRect& frame, void (GeneralTab::*action)()) {
        auto* b = addTo(view_, new QCheckBox(text));
        b->setGeometry(frame);
        connect(b, &QCheckBox::clicked, this, [this, action] { (this->*action)(); });
        return b;
    };
    auto section = [this](const QString& text, const QRect& frame) { addTo(view_, makeLabel(text, frame, true, 14)); };
    auto button = [this](const QString& text, const QRect& frame, void (GeneralTab::*action)()) {
        return addTo(view_, makeButton(text, frame, this, [this, action] { (this->*action)(); }));
    };

    loginBox_ = checkbox(appText("Launch " + app, " at login"), QRect(16, 14, 320, 20), &GeneralTab::loginToggled);

    section("Spacing", QRect(16, 50, 200, 20));
    addTo(view_, makeLabel("Gap between windows", QRect(16, 78, 170, 18)));
    gapSlider_ = addTo(view_, new ValueSlider(0, maximumGap));
    gapSlider_->setGeometry(190, 76, 190, 22);
    gapLabel_ = addTo(view_, makeLabel("0 px", QRect(390, 78, 60, 18), false, 13, true));
    addTo(view_, makeLabel("Margin around the screen", QRect(16, 110, 170, 18)));
    marginSlider_ = addTo(view_, new ValueSlider(0, maximumMargin));
    marginSlider_->setGeometry(190, 108, 190, 22);
    marginLabel_ = addTo(view_, makeLabel("0 px", QRect(390, 110, 60, 18), false, 13, true));
    for (ValueSlider* s : {gapSlider_, marginSlider_})
        connect(s, &QSlider::valueChanged, this, [this] { spacingChanged(); });

    section("Drag to snap", QRect(16, 154, 200, 20));
    dragBox_ = checkbox("Show zones while dragging a window", QRect(16, 182, 380, 20), &GeneralTab::dragToggled);
    addTo(view_, makeLabel("Zones appear while you hold:", QRect(36, 212, 180, 18)));
    triggerPopup_ = addTo(view_, new QComboBox());
    triggerPopup_->setGeometry(222, 208, 150, 26);
    for (const TriggerItem& t : triggerItems) triggerPopup_->addItem(t.title, QString(t.value));
    connect(triggerPopup_, &QComboBox::activated, this, [this] { triggerChosen(); });
    edgeBox_ = checkbox("Also snap at screen edges and corners", QRect(16, 246, 380, 20), &GeneralTab::edgeToggled);
    addTo(view_, makeWrap(edgeNote, QRect(36, 270, 400, 50)));

    section("Accessibility permission", QRect(16, 346, 250, 20));
    accLabel_ = addTo(view_, makeLabel("", QRect(16, 374, 440, 18)));
    button("Open Accessibility settings", QRect(16, 400, 210, 28), &GeneralTab::openAccessibility);

    section("Ignored apps", QRect(470, 50, 200, 20));
    model_ = new IgnoredAppsModel(this);
    table_ = addTo(view_, new QListView());
    table_->setGeometry(470, 78, 290, 190);
    table_->setObjectName("app");
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setTextElideMode(Qt::ElideRight);
    button("Add app...", QRect(470, 276, 100, 28), &GeneralTab::addIgnored);
    button("Remove", QRect(576, 276, 80, 28), &GeneralTab::removeIgnored);
    addTo(view_, makeWrap(appText(app, " will not move or snap windows of these apps."), QRect(470, 310, 290, 34)));

    section("Remember app positions", QRect(470, 350, 290, 20));
    rememberBox_ = checkbox("Reopen apps in their last zone", QRect(470, 376, 290, 20), &GeneralTab::rememberToggled);
    forgetButton_ = button("Forget remembered apps", QRect(470, 402, 200, 28), &GeneralTab::forgetApps);
    addTo(view_, makeWrap("When an app opens a window, it goes to the zone you last snapped that app to.",
                          QRect(470, 436, 290, 34)));
}

void GeneralTab::refresh() {
    const AppSettings& s = Store::shared().settings;
    const std::string app = Config::appName;
    loginBox_->setChecked(LoginItem::isEnabled());
    {
        // Showing the stored values is no change by the user.
        QSignalBlocker g(gapSlider_), m(marginSlider_);
        gapSlider_->setDoubleValue(s.gap);
        marginSlider_->setDoubleValue(s.margin);
    }
    showSpacing();
    dragBox_->setChecked(s.dragEnabled);
    edgeBox_->setChecked(s.edgeSnap);
    triggerPopup_->setEnabled(s.dragEnabled);
    edgeBox_->setEnabled(s.dragEnabled);
    rememberBox_->setChecked(s.rememberApps);
    forgetButton_->setText(QString("Forget remembered apps (%1)").arg(s.appZones.size()));
    forgetButton_->setEnabled(!s.appZones.empty());
    const int trigger = triggerPopup_->findData(QString::fromStdString(s.dragTrigger));
    if (trigger >= 0) triggerPopup_->setCurrentIndex(trigger);
    accLabel_->setText(Permissions::isTrusted()
                           ? appText("Granted. " + app, " can move and resize windows.")
                           : appText("Not granted yet. Switch " + app, " on in the Accessibility list."));
    fitText(accLabel_);
    model_->reloadData();
}

void GeneralTab::showSpacing() {
    const AppSettings& s = Store::shared().settings;
    gapLabel_->setText(pixels(s.gap));
    marginLabel_->setText(pixels(s.margin));
}

void GeneralTab::loginToggled() {
    if (auto failure = LoginItem::set(loginBox_->isChecked())) {
        if (Dialogs* d = services().dialogs) {
            d->activateApp();
            AlertSpec spec;
            spec.title = "Could not change the login item";
            spec.text = *failure;
            spec.buttons = {"OK"};
            d->runAlert(spec);
        }
    }
    loginBox_->setChecked(LoginItem::isEnabled());
}

void GeneralTab::spacingChanged() {
    AppSettings& s = Store::shared().settings;
    s.gap = std::round(gapSlider_->doubleValue());
    s.margin = std::round(marginSlider_->doubleValue());
    showSpacing();
    Store::shared().save();
}

void GeneralTab::dragToggled() {
    Store::shared().settings.dragEnabled = dragBox_->isChecked();
    Store::shared().save();
    refresh();
}

void GeneralTab::triggerChosen() {
    const QVariant v = triggerPopup_->currentData();
    if (v.typeId() != QMetaType::QString) return;
    Store::shared().settings.dragTrigger = v.toString().toStdString();
    Store::shared().save();
}

void GeneralTab::edgeToggled() {
    Store::shared().settings.edgeSnap = edgeBox_->isChecked();
    Store::shared().save();
}

void GeneralTab::rememberToggled() {
    Store::shared().settings.rememberApps = rememberBox_->isChecked();
    Store::shared().save();
}

void GeneralTab::forgetApps() {
    Store::shared().settings.appZones.clear();
    Store::shared().save();
    refresh();
}

void GeneralTab::openAccessibility() {
    Permissions::prompt();
    Permissions::openSettings();
}

void GeneralTab::addIgnored() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    const auto chosen = d->chooseApplication("Ignore");
    if (!chosen || !chosen->bundleID || chosen->bundleID->empty()) return;
    auto& ignored = Store::shared().settings.ignoredApps;
    if (std::find(ignored.begin(), ignored.end(), *chosen->bundleID) != ignored.end()) return;
    ignored.push_back(*chosen->bundleID);
    Store::shared().save();
    model_->reloadData();
}

void GeneralTab::removeIgnored() {
    const QModelIndexList rows = table_->selectionModel()->selectedIndexes();
    if (rows.isEmpty()) return;
    const int row = rows.front().row();
    auto& ignored = Store::shared().settings.ignoredApps;
    if (row < 0 || row >= static_cast<int>(ignored.size())) return;
    ignored.erase(ignored.begin() + row);
    Store::shared().save();
    model_->reloadData();
}

int GeneralTab::numberOfRows() const { return static_cast<int>(Store::shared().settings.ignoredApps.size()); }

std::optional<std::string> GeneralTab::objectValue(int row) const {
    const auto& ignored = Store::shared().settings.ignoredApps;
    if (row < 0 || row >= static_cast<int>(ignored.size())) return std::nullopt;
    return displayName(ignored[row]);
}

std::string GeneralTab::displayName(const std::string& bundleID) const {
    Dialogs* d = services().dialogs;
    if (!d) return bundleID;
    if (auto name = d->applicationName(bundleID)) return *name + "  (" + bundleID + ")";
    return bundleID;
}

}  // namespace mavelorn
