// SPDX-License-Identifier: MIT
// Building the General tab and its handlers; each control writes its setting at once.
#include "settings/general_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/per_workspace.h"
#include "model/store.h"
#include "model/text.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"
#include "system/start_at_login.h"
#include "system/window_manager.h"

namespace mavelorn {

namespace {

struct TriggerItem {
    const char* title;
    DragTrigger trigger;
};
// The modifiers by the names the shortcuts give them.
const TriggerItem triggerItems[] = {{nullptr, Modifier::shift},
                                    {nullptr, Modifier::ctrl},
                                    {nullptr, Modifier::alt},
                                    {nullptr, Modifier::super},
                                    {QT_TRANSLATE_NOOP("mavelorn::GeneralTab", "Nothing (always)"), std::nullopt}};

// The pop-up's item data: the modifier's bits, 0 for none.
int triggerData(DragTrigger t) { return t ? static_cast<int>(*t) : 0; }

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

GeneralTab::GeneralTab() : view_(new TabView) { build(); }

// The view may sit in the settings window by now; deleting it takes it out of there too.
GeneralTab::~GeneralTab() {
    if (notifications_) notifications_->remove(rememberedToken_);
    delete view_.data();
    delete model_;
}

void GeneralTab::build() {
    const QString app = Config::appName;
    auto checkbox = [this](const QString& text, void (GeneralTab::*action)()) {
        auto* b = new QCheckBox(text);
        connect(b, &QCheckBox::clicked, this, [this, action] { (this->*action)(); });
        return b;
    };
    auto section = [](const QString& text) { return makeLabel(text, true, 14); };
    auto button = [this](const QString& text, void (GeneralTab::*action)()) {
        return makeButton(text, this, [this, action] { (this->*action)(); });
    };
    // Notes and choices that belong to the checkbox above them stand in from its left edge.
    auto indented = [](QWidget* w) {
        auto* r = new QHBoxLayout;
        r->setContentsMargins(20, 0, 0, 0);
        r->addWidget(w);
        return r;
    };

    auto* root = new QVBoxLayout(view_);
    root->setContentsMargins(16, 14, 20, 12);
    root->setSpacing(0);
    loginBox_ = checkbox(tr("Launch %1 at login").arg(app), &GeneralTab::loginToggled);
    root->addWidget(loginBox_);
    root->addSpacing(sectionSpacing(view_));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    root->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(rowSpacing(view_));
    columns->addLayout(left, 3);
    left->addWidget(section(tr("Spacing")));
    auto* spacing = new QGridLayout;
    spacing->setHorizontalSpacing(12);
    spacing->setVerticalSpacing(rowSpacing(view_));
    gapSlider_ = new ValueSlider(0, maximumGap);
    marginSlider_ = new ValueSlider(0, maximumMargin);
    gapLabel_ = makeLabel("0 px", false, 13, true);
    marginLabel_ = makeLabel("0 px", false, 13, true);
    const std::pair<QString, std::pair<ValueSlider*, QLabel*>> sliders[] = {
        {tr("Gap between windows"), {gapSlider_, gapLabel_}},
        {tr("Margin around the screen"), {marginSlider_, marginLabel_}}};
    int line = 0;
    for (const auto& [title, control] : sliders) {
        const auto& [slider, value] = control;
        // Wide enough for the longest value a slider gives, so the slider keeps its length.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance("00 px") + 4);
        spacing->addWidget(makeLabel(title), line, 0);
        spacing->addWidget(slider, line, 1);
        spacing->addWidget(value, line, 2);
        connect(slider, &QSlider::valueChanged, this, [this] { spacingChanged(); });
        ++line;
    }
    spacing->setColumnStretch(1, 1);
    left->addLayout(spacing);
    left->addSpacing(sectionSpacing(view_));
    left->addWidget(section(tr("Workspaces")));
    workspaceBox_ = checkbox(tr("One layout per workspace"), &GeneralTab::workspaceToggled);
    left->addWidget(workspaceBox_);
    left->addLayout(
        indented(makeWrap(tr("Each workspace keeps its own layouts; the Layouts tab shows those of the "
                             "workspace you are on."))));

    left->addSpacing(sectionSpacing(view_));
    left->addWidget(section(tr("Drag to snap")));
    dragBox_ = checkbox(tr("Show zones while dragging a window"), &GeneralTab::dragToggled);
    left->addWidget(dragBox_);
    triggerPopup_ = new QComboBox();
    for (const TriggerItem& t : triggerItems)
        triggerPopup_->addItem(t.title ? tr(t.title) : QString::fromStdString(KeyNames::modifier(*t.trigger)),
                               triggerData(t.trigger));
    connect(triggerPopup_, &QComboBox::activated, this, [this] { triggerChosen(); });
    auto* trigger = row({makeLabel(tr("Zones appear while you hold:")), triggerPopup_});
    trigger->setContentsMargins(20, 0, 0, 0);
    left->addLayout(trigger);
    shiftNote_ =
        makeWrap(tr("This window manager makes a window stick to edges while %1 is held during a move: start the "
                    "drag, then hold %1, or choose %2.")
                     .arg(QString::fromStdString(KeyNames::modifier(Modifier::shift)),
                          QString::fromStdString(KeyNames::modifier(Modifier::ctrl))));
    left->addLayout(indented(shiftNote_));
    edgeBox_ = checkbox(tr("Also snap at screen edges and corners"), &GeneralTab::edgeToggled);
    left->addWidget(edgeBox_);
    left->addLayout(
        indented(makeWrap(tr("Edges give halves, corners give quarters, the top edge maximizes. If your desktop tiles "
                             "windows at the screen edges too, turn one of the two off to avoid double "
                             "snapping."))));
    // Where the trigger key cannot be seen, the one choice that works is said plainly.
    if (Drags* drags = services().drags; drags && !drags->reportsModifiers())
        left->addLayout(indented(makeWrap(tr("This desktop hides the keys held during a move: choose \u201c%1\u201d.")
                                              .arg(tr(triggerItems[4].title)))));

    // Never greyed with the drag box: it works whether the zones show while dragging or not.
    togetherBox_ = checkbox(tr("Resize windows side by side together"), &GeneralTab::togetherToggled);
    left->addWidget(togetherBox_);
    left->addLayout(
        indented(makeWrap(tr("Dragging the edge between windows snapped next to each other moves it for "
                             "both. Hold the key the zones appear with to snap an edge onto a zone's."))));

    left->addSpacing(sectionSpacing(view_));
    left->addWidget(section(tr("Window manager")));
    accLabel_ = makeWrap("", 13, false);
    left->addWidget(accLabel_);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->setSpacing(rowSpacing(view_));
    columns->addLayout(right, 2);
    right->addWidget(section(tr("Ignored apps")));
    model_ = new IgnoredAppsModel(this);
    table_ = new QListView();
    table_->setObjectName("app");
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->setMinimumHeight(table_->fontMetrics().height() * 5);
    // The list's background is painted under its frame, not by the area inside it: at a
    // fractional scale (1.5 at 144 dpi) that area's rounded edge would cover the frame's right line.
    table_->viewport()->setAutoFillBackground(false);
    table_->setBackgroundRole(QPalette::Base);
    table_->setAutoFillBackground(true);
    right->addWidget(table_, 1);
    right->addLayout(
        row({button(tr("Add app..."), &GeneralTab::addIgnored), button(tr("Remove"), &GeneralTab::removeIgnored)}));
    right->addWidget(makeWrap(tr("%1 will not move or snap windows of these apps.").arg(app)));

    right->addSpacing(sectionSpacing(view_) / 2);
    right->addWidget(section(tr("Remember app positions")));
    rememberBox_ = checkbox(tr("Reopen apps in their last zone"), &GeneralTab::rememberToggled);
    right->addWidget(rememberBox_);
    forgetButton_ = button(tr("Forget remembered apps"), &GeneralTab::forgetApps);
    right->addLayout(row({forgetButton_}));
    right->addWidget(makeWrap(tr("When an app opens a window, it goes to the zone you last snapped that app to.")));

    if ((notifications_ = services().notifications)) {
        QPointer<GeneralTab> self(this);
        rememberedToken_ = notifications_->observe(appZonesChangedNotification, [self] {
            if (self) self->showRemembered();
        });
    }
}

void GeneralTab::refresh() {
    const AppSettings& s = Store::shared().settings;
    loginBox_->setChecked(StartAtLogin::isEnabled());
    {
        // Showing the stored values is no change by the user.
        QSignalBlocker g(gapSlider_), m(marginSlider_);
        gapSlider_->setDoubleValue(s.gap);
        marginSlider_->setDoubleValue(s.margin);
    }
    showSpacing();
    dragBox_->setChecked(s.dragEnabled);
    edgeBox_->setChecked(s.edgeSnap);
    togetherBox_->setChecked(Store::shared().layouts.resizeTogether);
    triggerPopup_->setEnabled(s.dragEnabled);
    edgeBox_->setEnabled(s.dragEnabled);
    rememberBox_->setChecked(s.rememberApps);
    workspaceBox_->setChecked(Store::shared().layouts.layoutPerWorkspace);
    // Only where the desktop tells which workspace shows.
    workspaceBox_->setEnabled(services().workspaces || Store::shared().layouts.layoutPerWorkspace);
    showRemembered();
    const int trigger = triggerPopup_->findData(triggerData(s.dragTrigger));
    if (trigger >= 0) triggerPopup_->setCurrentIndex(trigger);
    showShiftNote();
    const WindowManager::Status wm = WindowManager::status();
    std::string status = WindowManager::statusText(wm);
    if (wm.onlyX11Windows) status += " " + WindowManager::onlyX11WindowsText();
    accLabel_->setText(QString::fromStdString(status));
    model_->reloadData();
}

void GeneralTab::showRemembered() {
    const auto& zones = Store::shared().settings.appZones;
    forgetButton_->setText(tr("Forget remembered apps (%1)").arg(zones.size()));
    forgetButton_->setEnabled(!zones.empty());
}

void GeneralTab::showShiftNote() {
    const AppSettings& s = Store::shared().settings;
    const auto wm = WindowManager::status().windowManager;
    shiftNote_->setVisible(s.dragEnabled && s.dragTrigger == Modifier::shift && wm &&
                           WindowManager::sticksToEdgesWithShift(*wm));
}

void GeneralTab::showSpacing() {
    const AppSettings& s = Store::shared().settings;
    gapLabel_->setText(pixels(s.gap));
    marginLabel_->setText(pixels(s.margin));
}

void GeneralTab::loginToggled() {
    if (auto failure = StartAtLogin::set(loginBox_->isChecked())) {
        if (Dialogs* d = services().dialogs) {
            d->activateApp();
            AlertSpec spec;
            spec.title = tr("Could not change starting at login").toStdString();
            spec.text = *failure;
            spec.buttons = {tr("OK").toStdString()};
            d->runAlert(spec);
        }
    }
    loginBox_->setChecked(StartAtLogin::isEnabled());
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
    if (v.typeId() != QMetaType::Int) return;
    const int bits = v.toInt();
    Store::shared().settings.dragTrigger = bits ? DragTrigger(static_cast<Modifier>(bits)) : DragTrigger(std::nullopt);
    Store::shared().save();
    showShiftNote();
}

void GeneralTab::edgeToggled() {
    Store::shared().settings.edgeSnap = edgeBox_->isChecked();
    Store::shared().save();
}

void GeneralTab::togetherToggled() {
    Store::shared().layouts.resizeTogether = togetherBox_->isChecked();
    Store::shared().save();
}

void GeneralTab::rememberToggled() {
    Store::shared().settings.rememberApps = rememberBox_->isChecked();
    Store::shared().save();
}

void GeneralTab::workspaceToggled() { PerWorkspace::setOn(workspaceBox_->isChecked()); }

void GeneralTab::forgetApps() {
    Store::shared().settings.appZones.clear();
    Store::shared().save();
    refresh();
}

void GeneralTab::addIgnored() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    const auto chosen = d->chooseApplication(tr("Ignore").toStdString());
    if (!chosen || !chosen->appClass || chosen->appClass->empty()) return;
    // As the windows' names are compared with it: text the record can hold.
    const std::string appClass = Text::validUtf8(*chosen->appClass);
    auto& ignored = Store::shared().settings.ignoredApps;
    if (std::find(ignored.begin(), ignored.end(), appClass) != ignored.end()) return;
    ignored.push_back(appClass);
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

std::string GeneralTab::displayName(const std::string& appClass) const {
    Dialogs* d = services().dialogs;
    if (!d) return appClass;
    if (auto name = d->applicationName(appClass)) return *name + "  (" + appClass + ")";
    return appClass;
}

}  // namespace mavelorn
