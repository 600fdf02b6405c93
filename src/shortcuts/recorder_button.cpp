// SPDX-License-Identifier: MIT
// Recording a shortcut: a local key monitor while recording, refusals shown briefly in the title.
#include "shortcuts/recorder_button.h"

#include <QPointer>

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
        if (EventMonitors* m = services().eventMonitors) m->removeMonitor(*monitor_);
    }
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

std::optional<Binding> RecorderButton::current() const {
    const Store& store = Store::shared();
    return layout_ ? layoutShortcut(store.layouts, *layout_) : store.binding(actionID_);
}

std::optional<std::string> RecorderButton::holder(const Binding& b) const {
    const Store& store = Store::shared();
    for (ActionID other : ActionID::allCases())
        if ((layout_ || other != actionID_) && store.binding(other) == b) return other.title();
    for (const LayoutShortcut& l : store.layouts.layoutShortcuts)
        if (l.layout != layout_ && l.binding == b) return "the layout " + l.layout.name;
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
    setText(pressKeysText);
    EventMonitors* m = services().eventMonitors;
    if (!m) return;
    QPointer<RecorderButton> self(this);
    monitor_ = m->addLocalKeyMonitor([self](const KeyEvent& e) {
        if (!self) return true;
        return self->handleKey(e);
    });
}

void RecorderButton::stopRecording() {
    if (monitor_) {
        if (EventMonitors* m = services().eventMonitors) m->removeMonitor(*monitor_);
        monitor_.reset();
    }
    recording_ = false;
    setText(QString::fromStdString(KeyNames::describe(current())));
}

void RecorderButton::flash(const std::string& text) {
    setText(QString::fromStdString(text));
    MainQueue* q = services().mainQueue;
    if (!q) return;
    QPointer<RecorderButton> self(this);
    q->after(flashSeconds, [self] {
        if (self && self->recording_) self->setText(pressKeysText);
    });
}

bool RecorderButton::handleKey(const KeyEvent& event) {
    if (event.keyCode == escapeKeyCode) {
        stopRecording();
        return false;
    }
    // A key that no stored code names: said, so that the title never waits in silence.
    if (!event.keyCode) {
        if (Workspace* ws = services().workspace) ws->beep();
        flash(unusableKeyText);
        return false;
    }
    const std::int64_t mods = carbonMods(event.modifierFlags);
    if (mods == 0) {
        if (Workspace* ws = services().workspace) ws->beep();
        flash(needModifierText);
        return false;
    }
    const Binding candidate{*event.keyCode, mods};
    if (auto other = holder(candidate)) {
        flash(inUsePrefix + *other);
        return false;
    }
    Store& store = Store::shared();
    // Another program's grab would leave the shortcut dead; the shortcut's own combination is
    // this program's to keep.
    if (current() != candidate)
        if (HotKeyCenter* keys = services().hotKeys)
            if (!keys->canRegister(static_cast<std::uint32_t>(candidate.keyCode),
                                   static_cast<std::uint32_t>(candidate.mods))) {
                flash(takenText);
                return false;
            }
    if (layout_)
        setLayoutShortcut(store.layouts, *layout_, candidate);
    else
        store.setBinding(candidate, actionID_);
    store.saveAndNotify();
    stopRecording();
    if (onChange) onChange();
    return false;
}

}  // namespace mavelorn
