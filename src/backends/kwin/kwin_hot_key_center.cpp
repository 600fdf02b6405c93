// SPDX-License-Identifier: MIT
// The bridge makes each shortcut once; its key is set and cleared through KWin's shortcut service,
// which is asked first who holds the key and answers with the keys granted.
#include "backends/kwin/kwin_hot_key_center.h"

#include <QTimer>

#include "backends/kwin/kwin_keys.h"

namespace mavelorn::kwin {

KWinHotKeyCenter::KWinHotKeyCenter(Link& link, std::function<std::string(HotKeyID)> title)
    : link_(link), title_(std::move(title)) {}

std::string KWinHotKeyCenter::nameFor(HotKeyID id) {
    return std::string(Link::shortcutPrefix) + std::to_string(id.signature) + "-" + std::to_string(id.id);
}

bool KWinHotKeyCenter::installHandler(std::function<void(HotKeyID)> handler) {
    handler_ = std::move(handler);
    return true;
}

bool KWinHotKeyCenter::apply(const Registration& r) {
    const std::string name = nameFor(r.id);
    const std::string text = title_ ? title_(r.id) : name;
    if (!known_[name]) {
        // The shortcut has to exist before it can have a key.
        const auto made = link_.command({{"op", "shortcut"}, {"name", name}, {"text", text}}, link_.timeout());
        if (!made) return false;
        known_[name] = true;
    }
    // Asked first: KWin 6.7's shortcut service gives a key another shortcut holds to both.
    if (r.key && !heldOnlyByUs(r.key)) return false;
    return link_.setShortcutKey(name, text, r.key);
}

bool KWinHotKeyCenter::heldOnlyByUs(int key) {
    const auto holders = link_.shortcutsHolding(key);
    if (!holders) return true;  // KWin did not say: as good as free until a registration tells
    for (const std::string& h : *holders)
        if (h.rfind(Link::shortcutPrefix, 0) != 0) return false;
    return true;
}

std::optional<HotKeyRef> KWinHotKeyCenter::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) {
    const auto key = qtKeyForBinding(keyCode, modifiers);
    if (!key) return std::nullopt;
    for (const auto& [ref, r] : regs_)
        if (r.key == *key) return std::nullopt;  // an earlier registration holds it
    Registration r{id, *key};
    if (auto it = clearing_.find(id.id); it != clearing_.end() && it->second.id == id) {
        r.applied = it->second.applied && it->second.key == *key;
        clearing_.erase(it);
    }
    // A shortcut let go of a moment ago that still holds this key gives it up first.
    for (auto it = clearing_.begin(); it != clearing_.end(); ++it)
        if (it->second.key == *key) {
            const HotKeyID other = it->second.id;
            clearing_.erase(it);
            clear(other);
            break;
        }
    // Before the bridge is up nothing can be told: the registration waits for it, and the
    // program registers everything again once it is there.
    if (!r.applied && link_.live()) {
        if (!apply(r)) return std::nullopt;
        r.applied = true;
    }
    const HotKeyRef ref = ++next_;
    regs_[ref] = r;
    return ref;
}

bool KWinHotKeyCenter::canRegister(std::uint32_t keyCode, std::uint32_t modifiers) {
    const auto key = qtKeyForBinding(keyCode, modifiers);
    if (!key) return false;
    return heldOnlyByUs(*key);
}

void KWinHotKeyCenter::unregisterHotKey(HotKeyRef ref) {
    auto it = regs_.find(ref);
    if (it == regs_.end()) return;
    const Registration gone = it->second;
    regs_.erase(it);
    // Another registration may still use the same shortcut with a new key.
    for (const auto& [other, r] : regs_)
        if (r.id == gone.id) return;
    clearing_[gone.id.id] = gone;
    if (clearScheduled_) return;
    clearScheduled_ = true;
    QTimer::singleShot(0, &timers_, [this] { clearLeftOver(); });
}

void KWinHotKeyCenter::clear(HotKeyID id) { link_.setShortcutKey(nameFor(id), title_ ? title_(id) : nameFor(id), 0); }

void KWinHotKeyCenter::clearLeftOver() {
    clearScheduled_ = false;
    auto left = std::move(clearing_);
    clearing_.clear();
    for (const auto& [n, entry] : left) clear(entry.id);
}

void KWinHotKeyCenter::bridgeUp() {
    known_.clear();
    for (auto& [ref, r] : regs_) r.applied = false;
    for (auto& [n, r] : clearing_) r.applied = false;
}

void KWinHotKeyCenter::noticed(const Notice& n) {
    if (n.kind != Notice::key || !handler_) return;
    for (const auto& [ref, r] : regs_)
        if (nameFor(r.id) == n.name) {
            handler_(r.id);
            return;
        }
}

}  // namespace mavelorn::kwin
