// SPDX-License-Identifier: MIT
// An application-wide event filter that sees each press once, and the keyboard held meanwhile.
#include "backends/qt/qt_key_monitor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <set>
#include <vector>

#include "base/keys.h"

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
        case Qt::Key_Mode_switch:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<KeyPress> keyPressFrom(const QKeyEvent& e, const KeyCodeResolver& resolver) {
    if (isModifierKey(e.key())) return std::nullopt;
    KeyPress k;
    // The physical key decides, never the symbol it types: Shift+1 on a French layout types
    // "1" from the key whose plain symbol is "&", and it is the same key either way.
    if (const std::uint32_t scan = e.nativeScanCode()) {
        if (resolver) {
            k.key = resolver(scan);
        } else if (scan >= 8 && scan - 8 <= 0xffff) {
            if (const Key* key = Keys::byCode(static_cast<KeyCode>(scan - 8))) k.key = key->code;
        }
    } else {
        std::uint32_t sym = e.nativeVirtualKey();
        if (!sym && e.key() > 0 && e.key() < 0x100) sym = static_cast<std::uint32_t>(e.key());  // Latin-1
        if (const Key* key = Keys::byUsKeysym(sym)) k.key = key->code;
    }

    const Qt::KeyboardModifiers m = e.modifiers();
    if (m & Qt::ShiftModifier) k.mods = k.mods | Modifier::shift;
    if (m & Qt::ControlModifier) k.mods = k.mods | Modifier::ctrl;
    if (m & Qt::AltModifier) k.mods = k.mods | Modifier::alt;
    if (m & Qt::MetaModifier) k.mods = k.mods | Modifier::super;
    return k;
}

class QtKeyMonitor::Filter : public QObject {
public:
    explicit Filter(KeyCodeResolver resolver) : resolver_(std::move(resolver)) {}

    std::map<std::uint64_t, std::function<bool(const KeyPress&)>> handlers;

    // The focused widget takes the keyboard, so that presses other clients' key grabs (and
    // this program's own) would take reach it; let go while no window of the program has
    // the focus, so that the keyboard follows the user to other programs.
    void hold() {
        QWidget* w = QGuiApplication::focusWindow() ? QApplication::focusWidget() : nullptr;
        if (!w && QGuiApplication::focusWindow()) w = QApplication::activeWindow();
        if (w == grabber_) return;
        release();
        if (!w) return;
        w->grabKeyboard();
        grabber_ = w;
    }
    void release() {
        if (grabber_) {
            grabber_->releaseKeyboard();
        }
        grabber_ = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (handlers.empty()) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride && watched == QGuiApplication::focusObject()) {
            // Claimed for the monitor, so a window's shortcut cannot take the press first.
            event->accept();
            return true;
        }
        const bool release = event->type() == QEvent::KeyRelease;
        if (event->type() != QEvent::KeyPress && !release) return false;
        // A press goes to its window, then to the focused object (the keyboard's holder while
        // it is held), then (when let through and ignored) to the parents, as one event: it is
        // taken once, at that object.
        QObject* focus = QWidget::keyboardGrabber();
        if (!focus) focus = QGuiApplication::focusObject();
        if (focus ? watched != focus : !watched->isWindowType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (release && key->isAutoRepeat()) return false;
        auto k = keyPressFrom(*key, resolver_);
        if (!k) return false;
        if (!release) {
            if (k->key) pressed_.insert(*k->key);
            return dispatch(*k);
        }
        // A release tells only of a press that never came: the X server kept it.
        if (!k->key || pressed_.erase(*k->key)) return false;
        k->pressUnseen = true;
        return dispatch(*k);
    }

    // Forgets the keys seen going down once nobody watches.
    void forget() { pressed_.clear(); }

private:
    bool dispatch(const KeyPress& k) {
        std::vector<std::uint64_t> tokens;
        for (const auto& [t, h] : handlers) tokens.push_back(t);
        for (std::uint64_t t : tokens) {
            auto it = handlers.find(t);
            if (it == handlers.end()) continue;
            auto handler = it->second;
            if (!handler(k)) return true;
        }
        return false;
    }

    KeyCodeResolver resolver_;
    std::set<KeyCode> pressed_;  // keys whose press came since the first watch began
    QPointer<QWidget> grabber_;
};

QtKeyMonitor::QtKeyMonitor(KeyCodeResolver resolver) : filter_(std::make_unique<Filter>(std::move(resolver))) {}

QtKeyMonitor::~QtKeyMonitor() {
    filter_->release();
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
}

std::optional<std::uint64_t> QtKeyMonitor::watch(std::function<bool(const KeyPress&)> handler) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !handler) return std::nullopt;
    const std::uint64_t token = ++last_;
    if (filter_->handlers.empty()) {
        app->installEventFilter(filter_.get());
        QObject::connect(app, &QGuiApplication::focusWindowChanged, filter_.get(), [f = filter_.get()] {
            if (!f->handlers.empty()) f->hold();
        });
    }
    filter_->handlers[token] = std::move(handler);
    filter_->hold();
    return token;
}

void QtKeyMonitor::unwatch(std::uint64_t token) {
    filter_->handlers.erase(token);
    if (!filter_->handlers.empty()) return;
    filter_->release();
    filter_->forget();
    if (auto* app = QCoreApplication::instance()) {
        app->removeEventFilter(filter_.get());
        QObject::disconnect(app, nullptr, filter_.get(), nullptr);
    }
}

}  // namespace mavelorn::qt
