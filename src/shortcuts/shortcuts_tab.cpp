// SPDX-License-Identifier: MIT
// Building the Shortcuts tab once, and its clear and reset handlers.
#include "shortcuts/shortcuts_tab.h"

#include <QFrame>
#include <QGridLayout>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "model/store.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

namespace {

// The list of rows scrolls up and down only: it is always as wide as its rows, so no title or
// mark is ever cut.
class RowList : public QScrollArea {
public:
    QSize minimumSizeHint() const override { return {rowsWidth(), QScrollArea::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {rowsWidth(), QScrollArea::sizeHint().height()}; }
    // What it takes to show every row without scrolling.
    int allRowsHeight() const { return (widget() ? widget()->sizeHint().height() : 0) + 2 * frameWidth(); }

private:
    int rowsWidth() const {
        const int rows = widget() ? widget()->minimumSizeHint().width() : 0;
        return rows + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    }
};

// On a screen with the room, the tab opens tall enough for every row.
class ShortcutsView : public TabView {
public:
    RowList* list = nullptr;
    QSize roomySize() const override {
        QSize s = sizeHint();
        if (list) s.rheight() += std::max(0, list->allRowsHeight() - list->sizeHint().height());
        return s;
    }
};

}  // namespace

ShortcutsTab::ShortcutsTab(std::function<void()> refreshAll, std::function<bool(ActionID)> isTaken)
    : view_(new ShortcutsView), refreshAll_(std::move(refreshAll)), isTaken_(std::move(isTaken)) {
    build();
}

// The view may sit in the settings window by now; deleting it takes it out of there too.
ShortcutsTab::~ShortcutsTab() { delete view_.data(); }

void ShortcutsTab::build() {
    auto* root = new QVBoxLayout(view_);
    root->setContentsMargins(16, 14, 24, 12);
    root->setSpacing(rowSpacing(view_));
    root->addWidget(makeLabel(tr("Keyboard shortcuts"), true, 16));
    root->addWidget(
        makeWrap(tr("Click a shortcut, then press the new key combination: a key with Ctrl, Alt or Super, "
                    "and Shift too if you like. Zone shortcuts only work for zones that are enabled in "
                    "the Layouts tab.")));

    auto* list = new RowList();
    static_cast<ShortcutsView*>(view_.data())->list = list;
    scroll_ = list;
    scroll_->setFrameShape(QFrame::StyledPanel);
    scroll_->setFrameShadow(QFrame::Sunken);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
        rec->setLeastWidth(200);
        rec->configure(action);
        rec->onChange = [self] {
            if (self) self->refreshAllTabs();
        };
        rows->addWidget(rec, i, 1);
        recorders_.push_back(rec);
        auto* clear = makeButton(tr("Clear"), this, [this, i] { clearTapped(i); });
        clear->setProperty("tag", i);
        rows->addWidget(clear, i, 2);
        auto* taken = makeLabel(tr("Taken by another program"), false, 11, true);
        taken->setVisible(isTaken_ && isTaken_(action));
        rows->addWidget(taken, i, 3);
        taken_.push_back(taken);
        // Its room is kept while it is hidden, so a row that becomes taken moves nothing.
        rows->setColumnMinimumWidth(3, taken->sizeHint().width());
    }
    rows->setRowStretch(n, 1);
    scroll_->setWidget(document_);

    root->addLayout(row({makeButton(tr("Reset all shortcuts to defaults"), this, [this] { resetAll(); })}));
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
