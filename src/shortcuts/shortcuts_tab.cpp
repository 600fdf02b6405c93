// SPDX-License-Identifier: MIT
// Building the Shortcuts tab once, and its clear and reset handlers.
#include "shortcuts/shortcuts_tab.h"

#include <QFrame>
#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "model/store.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

namespace {
constexpr const char* noteText =
    "Click a shortcut, then press the new key combination (include Ctrl, Alt or Super). Zone shortcuts only work "
    "for zones that are enabled in the Layouts tab.";
constexpr const char* takenText = "Taken by another program";
}  // namespace

ShortcutsTab::ShortcutsTab(std::function<void()> refreshAll, std::function<bool(ActionID)> isTaken)
    : view_(new TabView), refreshAll_(std::move(refreshAll)), isTaken_(std::move(isTaken)) {
    build();
}

// The view may sit in the settings window by now; deleting it takes it out of there too.
ShortcutsTab::~ShortcutsTab() { delete view_.data(); }

void ShortcutsTab::build() {
    auto* root = new QVBoxLayout(view_);
    root->setContentsMargins(16, 14, 24, 12);
    root->setSpacing(rowSpacing(view_));
    root->addWidget(makeLabel("Keyboard shortcuts", true, 16));
    root->addWidget(makeWrap(noteText));

    scroll_ = new QScrollArea();
    scroll_->setFrameShape(QFrame::StyledPanel);
    scroll_->setFrameShadow(QFrame::Sunken);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    root->addWidget(scroll_, 1);

    const auto& actions = ActionID::allCases();
    const int n = static_cast<int>(actions.size());
    document_ = new QWidget();
    auto* rows = new QGridLayout(document_);
    rows->setContentsMargins(12, 6, 12, 6);
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(rowSpacing(view_));
    // The titles' column as wide as the tab was drawn with, or as the longest title.
    rows->setColumnMinimumWidth(0, 300);
    rows->setColumnStretch(3, 1);
    QPointer<ShortcutsTab> self(this);
    for (int i = 0; i < n; ++i) {
        const ActionID action = actions[i];
        rows->addWidget(makeLabel(QString::fromStdString(action.title())), i, 0);
        auto* rec = new RecorderButton();
        rec->setMinimumWidth(200);
        rec->configure(action);
        rec->onChange = [self] {
            if (self) self->refreshAllTabs();
        };
        rows->addWidget(rec, i, 1);
        recorders_.push_back(rec);
        auto* clear = makeButton("Clear", this, [this, i] { clearTapped(i); });
        clear->setProperty("tag", i);
        rows->addWidget(clear, i, 2);
        auto* taken = makeLabel(takenText, false, 11, true);
        taken->setVisible(isTaken_ && isTaken_(action));
        rows->addWidget(taken, i, 3);
        taken_.push_back(taken);
    }
    rows->setRowStretch(n, 1);
    scroll_->setWidget(document_);

    root->addLayout(row({makeButton("Reset all shortcuts to defaults", this, [this] { resetAll(); })}));
}

void ShortcutsTab::refresh() {
    for (RecorderButton* r : recorders_) r->refresh();
    const auto& actions = ActionID::allCases();
    for (std::size_t i = 0; i < taken_.size(); ++i) taken_[i]->setVisible(isTaken_ && isTaken_(actions[i]));
}

void ShortcutsTab::clearTapped(int tag) {
    if (tag < 0 || tag >= ActionID::count) return;
    Store& store = Store::shared();
    store.setBinding(std::nullopt, ActionID::allCases()[tag]);
    store.saveAndNotify();
    refreshAllTabs();
}

void ShortcutsTab::resetAll() {
    Store& store = Store::shared();
    store.settings.bindings = AppSettings::defaultBindings();
    store.saveAndNotify();
    refreshAllTabs();
}

void ShortcutsTab::refreshAllTabs() {
    // Standing alone (before the window adopts the tab) the tab still shows what it changed.
    if (refreshAll_)
        refreshAll_();
    else
        refresh();
}

}  // namespace mavelorn
