// SPDX-License-Identifier: MIT
// Recording a shortcut: the program's own key presses while recording, refusals shown briefly in
// the title.
#include "shortcuts/recorder_button.h"

#include <QPointer>
#include <algorithm>

#include "model/layout_names.h"
#include "model/store.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

RecorderButton::RecorderButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &RecorderButton::toggle);
    setText(QString::fromStdString(KeyNames::describe(current())));
}

RecorderButton::~RecorderButton() {
    // A monitor left behind would swallow every key of the program.
    if (monitor_) {
        if (OwnKeys* keys = services().ownKeys) keys->unwatch(*monitor_);
    }
}

QSize RecorderButton::sizeHint() const {
    QSize s = QPushButton::sizeHint();
    const QFontMetrics m = fontMetrics();
    constexpr KeyCode pageDown = 109;
    const QString longest = QString::fromStdString(
        KeyNames::describe(Shortcut{pageDown, Modifier::ctrl | Modifier::alt | Modifier::super}));
    const int room = m.horizontalAdvance(longest) - m.horizontalAdvance(text());
    if (room > 0) s.rwidth() += room;
    s.setWidth(std::max(s.width(), least_));
    return s;
}

void RecorderButton::configure(ActionID action) {
    if (recording_) stopRecording();
    actionID_ = action;
    layout_.reset();
    refresh();
}

void RecorderButton::configure(const LayoutRef& layout) {
    if (recording_) stopRecording();
    layout_ = layout;
    refresh();
}

std::optional<Shortcut> RecorderButton::current() const {
    const Store& store = Store::shared();
    return layout_ ? layoutShortcut(store.layouts, *layout_) : store.binding(actionID_);
}

std::optional<std::string> RecorderButton::holder(const Shortcut& b) const {
    const Store& store = Store::shared();
    for (ActionID other : ActionID::allCases())
        if ((layout_ || other != actionID_) && store.binding(other) == b) return other.title();
    for (const LayoutShortcut& l : store.layouts.layoutShortcuts)
        if (l.layout != layout_ && l.shortcut == b)
            return tr("the layout %1").arg(QString::fromStdString(LayoutNames::shown(l.layout))).toStdString();
    return std::nullopt;
}

void RecorderButton::refresh() {
    if (recording_) return;
    setText(QString::fromStdString(KeyNames::describe(current())));
}

void RecorderButton::toggle() {
    if (recording_)
        stopRecording();
    else
        startRecording();
}

void RecorderButton::startRecording() {
    recording_ = true;
    setText(tr(pressKeysText));
    OwnKeys* keys = services().ownKeys;
    if (!keys) return;
    QPointer<RecorderButton> self(this);
    monitor_ = keys->watch([self](const KeyPress& e) {
        if (!self) return true;
        return self->handleKey(e);
    });
}

void RecorderButton::stopRecording() {
    if (monitor_) {
        if (OwnKeys* keys = services().ownKeys) keys->unwatch(*monitor_);
        monitor_.reset();
    }
    recording_ = false;
    setText(QString::fromStdString(KeyNames::describe(current())));
}

void RecorderButton::flash(const QString& text) {
    setText(text);
    MainQueue* q = services().mainQueue;
    if (!q) return;
    QPointer<RecorderButton> self(this);
    q->after(flashSeconds, [self] {
        if (self && self->recording_) self->setText(tr(pressKeysText));
    });
}

bool RecorderButton::handleKey(const KeyPress& event) {
    if (event.pressUnseen) {
        // A combination the X server keeps (Ctrl+Alt with Num Plus or F1): its press never comes,
        // so it could never run an action. A release without modifiers is the end of the key
        // that started the recording.
        if (event.mods.empty()) return true;
        if (Apps* apps = services().apps) apps->beep();
        flash(tr(keptText));
        return false;
    }
    if (event.key == escapeKey) {
        stopRecording();
        return false;
    }
    // A key the table does not have: said, so that the title never waits in silence.
    if (!event.key) {
        if (Apps* apps = services().apps) apps->beep();
        flash(tr(unusableKeyText));
        return false;
    }
    if (event.mods.empty()) {
        if (Apps* apps = services().apps) apps->beep();
        flash(tr(needModifierText));
        return false;
    }
    const Shortcut candidate{*event.key, event.mods};
    if (auto other = holder(candidate)) {
        flash(tr("In use: %1").arg(QString::fromStdString(*other)));
        return false;
    }
    Store& store = Store::shared();
    // Another program's grab would leave the shortcut dead; the shortcut's own combination is
    // this program's to keep.
    if (current() != candidate)
        if (HotKeys* keys = services().hotKeys)
            if (!keys->isFree(candidate)) {
                flash(tr(takenText));
                return false;
            }
    if (layout_)
        setLayoutShortcut(store.layouts, *layout_, candidate);
    else
        store.setBinding(candidate, actionID_);
    if (beforeSave) beforeSave();
    store.saveAndNotify();
    stopRecording();
    if (onChange) onChange();
    return false;
}

}  // namespace mavelorn
