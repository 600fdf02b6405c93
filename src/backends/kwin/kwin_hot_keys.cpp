// SPDX-License-Identifier: MIT
// The bridge makes each shortcut once; its key is set and cleared through KWin's shortcut service,
// which is asked first who holds the key and answers with the keys granted.
#include "backends/kwin/kwin_hot_keys.h"

#include <QTimer>

#include "backends/kwin/kwin_keys.h"
#include "backends/kwin/kwin_log.h"

namespace mavelorn::kwin {

KWinHotKeys::KWinHotKeys(Link& link, std::function<std::string(std::uint32_t)> title)
    : link_(link), title_(std::move(title)) {}

std::string KWinHotKeys::nameFor(std::uint32_t id) { return std::string(Link::shortcutPrefix) + std::to_string(id); }

bool KWinHotKeys::apply(const Hold& h) {
    const std::string name = nameFor(h.id);
    const std::string text = title_ ? title_(h.id) : name;
    if (!made_[name]) {
        // The shortcut has to exist before it can have a key.
        if (!link_.ask({{"op", "shortcut"}, {"name", name}, {"text", text}}, link_.timeout()).reply) return false;
        made_[name] = true;
    }
    // Asked first: KWin 6.7's shortcut service gives a key another shortcut holds to both.
    if (!heldOnlyByUs(h.key)) {
        debug([&] { return name + ": another shortcut holds its key"; });
        return false;
    }
    const bool granted = link_.setShortcutKey(name, text, h.key);
    if (!granted) debug([&] { return name + ": KWin did not give it its key"; });
    return granted;
}

HoldResult KWinHotKeys::hold(const Shortcut& shortcut, std::uint32_t id) {
    const auto key = qtKeyFor(shortcut);
    if (!key) return {std::nullopt, HoldRefusal::noSuchKey};
    for (const auto& [token, h] : holds_)
        if (h.key == *key) return {std::nullopt, HoldRefusal::taken};  // an earlier hold has it
    Hold h{id, *key};
    if (auto it = clearing_.find(id); it != clearing_.end()) {
        h.applied = it->second.applied && it->second.key == *key;
        clearing_.erase(it);
    }
    // A shortcut let go of a moment ago that still holds this key gives it up first.
    for (auto it = clearing_.begin(); it != clearing_.end(); ++it)
        if (it->second.key == *key) {
            const std::uint32_t other = it->second.id;
            clearing_.erase(it);
            clear(other);
            break;
        }
    // Before the bridge is up nothing can be told: the hold waits for it, and the program
    // holds everything again once it is there.
    if (!h.applied && link_.live()) {
        if (!apply(h)) return {std::nullopt, HoldRefusal::taken};
        h.applied = true;
    }
    const std::uint64_t token = ++next_;
    holds_[token] = h;
    return {token, HoldRefusal::taken};
}

bool KWinHotKeys::heldOnlyByUs(int key) {
    const auto holders = link_.shortcutsHolding(key);
    if (!holders) return true;  // KWin did not say: as good as free until a hold tells
    for (const std::string& h : *holders)
        if (h.rfind(Link::shortcutPrefix, 0) != 0) return false;
    return true;
}

bool KWinHotKeys::isFree(const Shortcut& shortcut) {
    const auto key = qtKeyFor(shortcut);
    return key && heldOnlyByUs(*key);
}

void KWinHotKeys::release(std::uint64_t token) {
    auto it = holds_.find(token);
    if (it == holds_.end()) return;
    const Hold gone = it->second;
    holds_.erase(it);
    // Another hold may still use the same shortcut with a new key.
    for (const auto& [other, h] : holds_)
        if (h.id == gone.id) return;
    clearing_[gone.id] = gone;
    if (clearScheduled_) return;
    clearScheduled_ = true;
    QTimer::singleShot(0, &timers_, [this] { clearLeftOver(); });
}

void KWinHotKeys::clear(std::uint32_t id) {
    // A key that stays set is freed with the other shortcuts when the program leaves.
    if (!link_.setShortcutKey(nameFor(id), title_ ? title_(id) : nameFor(id), 0))
        debug([&] { return nameFor(id) + ": KWin did not clear its key"; });
}

void KWinHotKeys::clearLeftOver() {
    clearScheduled_ = false;
    auto left = std::move(clearing_);
    clearing_.clear();
    for (const auto& [id, h] : left) clear(h.id);
}

void KWinHotKeys::bridgeUp() {
    made_.clear();
    for (auto& [token, h] : holds_) h.applied = false;
    for (auto& [id, h] : clearing_) h.applied = false;
}

void KWinHotKeys::noticed(const Notice& n) {
    if (n.kind != Notice::key || !handler_) return;
    for (const auto& [token, h] : holds_)
        if (nameFor(h.id) == n.name) {
            handler_(h.id);
            return;
        }
}

}  // namespace mavelorn::kwin
