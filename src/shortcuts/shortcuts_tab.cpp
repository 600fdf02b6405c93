// SPDX-License-Identifier: MIT
// Building the Shortcuts tab once, and its clear and reset handlers.
#include "shortcuts/shortcuts_tab.h"

#include <QFrame>
#include <QPointer>

#include "model/store.h"

namespace mavelorn {

namespace {
constexpr const char* noteText =
    "Click a shortcut, then press the new key combination (include Ctrl, Alt or Super). Zone shortcuts only work "
    "for zones that are enabled in the Layouts tab.";
}

ShortcutsTab::ShortcutsTab(std::function<void()> refreshAll)
    : view_(new FlippedView(QRect(0, 0, 780, 480))), refreshAll_(std::move(refreshAll)) {
    build();
}

// The view may sit in the settings window by now; deleting it takes it out of there too.
ShortcutsTab::~ShortcutsTab() { delete view_.data(); }

void ShortcutsTab::build() {
    addTo(view_, makeLabel("Keyboard shortcuts", QRect(16, 14, 300, 22), true, 16));
    addTo(view_, makeWrap(noteText, QRect(16, 42, 740, 34)));

    scroll_ = addTo(view_, new QScrollArea());
    scroll_->setGeometry(16, 84, 740, 340);
    scroll_->setFrameShape(QFrame::StyledPanel);
    scroll_->setFrameShadow(QFrame::Sunken);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);

    const auto& actions = ActionID::allCases();
    const int n = static_cast<int>(actions.size());
    document_ = new FlippedView(QRect(0, 0, 720, n * rowHeight + 10));
    QPointer<ShortcutsTab> self(this);
    for (int i = 0; i < n; ++i) {
        const ActionID action = actions[i];
        const int y = i * rowHeight + 6;
        addTo(document_, makeLabel(QString::fromStdString(action.title()), QRect(12, y + 4, 300, 18)));
        auto* rec = addTo(document_, new RecorderButton());
        rec->setGeometry(330, y, 200, 26);
        rec->configure(action);
        rec->onChange = [self] {
            if (self) self->refreshAllTabs();
        };
        recorders_.push_back(rec);
        auto* clear =
            addTo(document_, makeButton("Clear", QRect(540, y - 1, 64, 28), this, [this, i] { clearTapped(i); }));
        clear->setProperty("tag", i);
    }
    scroll_->setWidget(document_);

    addTo(view_, makeButton("Reset all shortcuts to defaults", QRect(16, 436, 220, 28), this, [this] { resetAll(); }));
}

void ShortcutsTab::refresh() {
    for (RecorderButton* r : recorders_) r->refresh();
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
