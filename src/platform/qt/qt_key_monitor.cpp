// SPDX-License-Identifier: MIT
// An application-wide event filter; it sees each press once, whichever widget it goes to.
#include "platform/qt/qt_key_monitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <vector>

#include "base/key_map.h"

namespace mavelorn::qt {

namespace {

bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

// The keysym a Qt key stands for, where the platform gives no native key (offscreen).
std::optional<std::uint32_t> keysymForQtKey(int key) {
    if (key > 0 && key < 0x100) return static_cast<std::uint32_t>(key);  // Latin-1 keysyms are their codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbeu + static_cast<std::uint32_t>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Escape:
            return 0xff1b;
        case Qt::Key_Tab:
            return 0xff09;
        case Qt::Key_Backtab:
            return 0xfe20;
        case Qt::Key_Backspace:
            return 0xff08;
        case Qt::Key_Return:
            return 0xff0d;
        case Qt::Key_Left:
            return 0xff51;
        case Qt::Key_Up:
            return 0xff52;
        case Qt::Key_Right:
            return 0xff53;
        case Qt::Key_Down:
            return 0xff54;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyEvent> keyEventFrom(const QKeyEvent& e, const KeysymResolver& resolver) {
    if (isModifierKey(e.key())) return std::nullopt;
    std::optional<std::int64_t> code;
    // The key's own symbol without Shift, so Shift+1 is the "1" key on any layout.
    if (resolver && e.nativeScanCode())
        if (auto sym = resolver(e.nativeScanCode())) code = x11::keyCodeForKeysym(*sym);
    if (!code && e.nativeVirtualKey()) code = x11::keyCodeForKeysym(e.nativeVirtualKey());
    if (!code)
        if (auto sym = keysymForQtKey(e.key())) code = x11::keyCodeForKeysym(*sym);
    if (!code) return std::nullopt;

    KeyEvent k;
    k.keyCode = *code;
    const Qt::KeyboardModifiers m = e.modifiers();
    if (m & Qt::ShiftModifier) k.modifierFlags |= ModifierFlag::shift;
    if (m & Qt::ControlModifier) k.modifierFlags |= ModifierFlag::control;
    if (m & Qt::AltModifier) k.modifierFlags |= ModifierFlag::option;
    if (m & Qt::MetaModifier) k.modifierFlags |= ModifierFlag::command;
    if (m & Qt::KeypadModifier) k.modifierFlags |= ModifierFlag::numericPad;
    if (e.nativeModifiers() & x11::XMod::lock) k.modifierFlags |= ModifierFlag::capsLock;
    return k;
}

class QtKeyMonitor::Filter : public QObject {
public:
    explicit Filter(KeysymResolver resolver) : resolver_(std::move(resolver)) {}

    std::map<MonitorToken, std::function<bool(const KeyEvent&)>> handlers;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (handlers.empty()) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride && watched == QGuiApplication::focusObject()) {
            // Claimed for the monitor, so a window's shortcut cannot take the press first.
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress) return false;
        // A press goes to its window, then to the focused object, then (when let through and
        // ignored) to the parents, as one event: it is taken once, at the focused object.
        QObject* focus = QGuiApplication::focusObject();
        if (focus ? watched != focus : !watched->isWindowType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const auto k = keyEventFrom(*key, resolver_);
        if (!k) return false;
        std::vector<MonitorToken> tokens;
        for (const auto& [t, h] : handlers) tokens.push_back(t);
        for (MonitorToken t : tokens) {
            auto it = handlers.find(t);
            if (it == handlers.end()) continue;
            auto handler = it->second;
            if (!handler(*k)) return true;
        }
        return false;
    }

private:
    KeysymResolver resolver_;
};

QtKeyMonitor::QtKeyMonitor(KeysymResolver resolver) : filter_(std::make_unique<Filter>(std::move(resolver))) {}

QtKeyMonitor::~QtKeyMonitor() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
}

bool QtKeyMonitor::add(MonitorToken token, std::function<bool(const KeyEvent&)> handler) {
    auto* app = QCoreApplication::instance();
    if (!app || !handler) return false;
    if (filter_->handlers.empty()) app->installEventFilter(filter_.get());
    filter_->handlers[token] = std::move(handler);
    return true;
}

void QtKeyMonitor::remove(MonitorToken token) {
    filter_->handlers.erase(token);
    if (filter_->handlers.empty())
        if (auto* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
}

}  // namespace mavelorn::qt
