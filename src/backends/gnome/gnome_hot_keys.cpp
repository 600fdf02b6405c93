// SPDX-License-Identifier: MIT
// The extension answers a grab with whether mutter granted it: a combination the shell binds
// comes back refused, which the program reports as taken and offers a free one for.
#include "backends/gnome/gnome_hot_keys.h"

#include <QTimer>

#include "backends/gnome/gnome_keys.h"
#include "backends/gnome/gnome_log.h"

namespace mavelorn::gnome {

bool GnomeHotKeys::grab(const std::string& accelerator) {
    const QDBusMessage r = link_.call(QStringLiteral("GrabAccelerator"), {QString::fromStdString(accelerator)});
    const bool granted =
        r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() && r.arguments().at(0).toBool();
    if (!granted) debug([&] { return accelerator + ": not granted " + r.errorMessage().toStdString(); });
    return granted;
}

void GnomeHotKeys::ungrab(const std::string& accelerator) {
    (void)link_.send(QStringLiteral("UngrabAccelerator"), {QString::fromStdString(accelerator)});
}

HoldResult GnomeHotKeys::hold(const Shortcut& shortcut, std::uint32_t id) {
    const auto accelerator = acceleratorFor(shortcut);
    if (!accelerator) return {std::nullopt, HoldRefusal::noSuchKey};
    for (const auto& [token, h] : holds_)
        if (h.accelerator == *accelerator) return {std::nullopt, HoldRefusal::taken};  // an earlier hold has it
    Hold h{id, *accelerator};
    if (auto it = releasing_.find(*accelerator); it != releasing_.end()) {
        h.grabbed = it->second;
        releasing_.erase(it);
    }
    // Before the extension runs nothing can be grabbed: the program holds everything again
    // once it does.
    if (!h.grabbed && link_.usable()) {
        if (!grab(*accelerator)) return {std::nullopt, HoldRefusal::taken};
        h.grabbed = true;
    }
    const std::uint64_t token = ++next_;
    holds_[token] = h;
    return {token, HoldRefusal::taken};
}

void GnomeHotKeys::release(std::uint64_t token) {
    const auto it = holds_.find(token);
    if (it == holds_.end()) return;
    const Hold gone = it->second;
    holds_.erase(it);
    if (!gone.grabbed) return;
    releasing_[gone.accelerator] = true;
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, &timers_, [this] { ungrabLeftOver(); });
}

void GnomeHotKeys::ungrabLeftOver() {
    scheduled_ = false;
    const auto left = std::move(releasing_);
    releasing_.clear();
    for (const auto& [accelerator, grabbed] : left)
        if (grabbed) ungrab(accelerator);
}

bool GnomeHotKeys::isFree(const Shortcut& shortcut) {
    const auto accelerator = acceleratorFor(shortcut);
    if (!accelerator) return false;
    for (const auto& [token, h] : holds_)
        if (h.accelerator == *accelerator) return true;
    if (releasing_.count(*accelerator)) return true;
    // Without the extension nobody can say: as good as free until a hold tells.
    if (!link_.usable()) return true;
    if (!grab(*accelerator)) return false;
    ungrab(*accelerator);
    return true;
}

void GnomeHotKeys::noticed(const Event& e) {
    if (e.kind == Event::down || e.kind == Event::up) {
        // A new extension holds nothing of ours: the program holds its keys anew once it runs.
        for (auto& [token, h] : holds_) h.grabbed = false;
        releasing_.clear();
        return;
    }
    if (e.kind != Event::accelerator || !handler_) return;
    for (const auto& [token, h] : holds_)
        if (h.accelerator == e.text) {
            handler_(h.id);
            return;
        }
}

}  // namespace mavelorn::gnome
