// SPDX-License-Identifier: MIT
// Grabs with every combination of NumLock and CapsLock, checked so that a refusal is seen.
#include "platform/x11/x11_hot_key_center.h"

#include <algorithm>

#include "base/key_map.h"

namespace mavelorn::x11 {

namespace {
constexpr std::uint16_t kModifierBits = 0xff;  // Shift, Lock, Control, Mod1 to Mod5
}  // namespace

X11HotKeyCenter::X11HotKeyCenter(Connection& conn) : conn_(conn), keyboard_(conn) {
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
}

X11HotKeyCenter::~X11HotKeyCenter() {
    for (auto& [ref, r] : regs_) ungrab(r);
    conn_.flush();
}

bool X11HotKeyCenter::installHandler(std::function<void(HotKeyID)> handler) {
    handler_ = std::move(handler);
    return true;
}

std::optional<HotKeyRef> X11HotKeyCenter::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) {
    const auto keycode = keyboard_.keycodeFor(keyCode);
    const auto mods = xModsForCarbon(modifiers);
    if (!keycode || !mods) return std::nullopt;  // no such key here
    Registration r;
    r.code = keyCode;
    r.keycodes = {*keycode};
    r.mods = *mods;
    r.id = id;
    return add(std::move(r));
}

std::optional<HotKeyRef> X11HotKeyCenter::grabKeycode(xcb_keycode_t keycode, std::uint16_t mods, HotKeyID id) {
    Registration r;
    r.keycodes = {keycode};
    r.mods = mods & kModifierBits;
    r.id = id;
    return add(std::move(r));
}

bool X11HotKeyCenter::heldByOne(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t mods) const {
    for (const auto& [ref, other] : regs_)
        if (other.mods == mods && std::any_of(keycodes.begin(), keycodes.end(), [&](xcb_keycode_t k) {
                return std::find(other.keycodes.begin(), other.keycodes.end(), k) != other.keycodes.end();
            }))
            return true;
    return false;
}

std::optional<HotKeyRef> X11HotKeyCenter::add(Registration r) {
    // The same combination twice would share one grab; like the platform, refuse it.
    if (heldByOne(r.keycodes, r.mods)) return std::nullopt;
    if (!grab(r)) return std::nullopt;
    const HotKeyRef ref = ++next_;
    regs_.emplace(ref, std::move(r));
    return ref;
}

bool X11HotKeyCenter::canRegister(std::uint32_t keyCode, std::uint32_t modifiers) {
    const auto keycode = keyboard_.keycodeFor(keyCode);
    const auto mods = xModsForCarbon(modifiers);
    if (!keycode || !mods) return false;
    // A grab of this connection would replace its own one, and letting go would lose it.
    if (heldByOne({*keycode}, *mods)) return true;
    Registration trial;
    trial.keycodes = {*keycode};
    trial.mods = *mods;
    if (!grab(trial)) return false;
    ungrab(trial);
    return true;
}

std::vector<std::pair<xcb_keycode_t, std::uint16_t>> X11HotKeyCenter::variants(const Registration& r) const {
    const std::uint16_t lock = XCB_MOD_MASK_LOCK, numLock = keyboard_.numLockMask();
    std::vector<std::uint16_t> extras = {0, lock};
    if (numLock && numLock != lock) {
        extras.push_back(numLock);
        extras.push_back(static_cast<std::uint16_t>(numLock | lock));
    }
    std::vector<std::pair<xcb_keycode_t, std::uint16_t>> out;
    for (xcb_keycode_t k : r.keycodes)
        for (std::uint16_t e : extras) out.emplace_back(k, static_cast<std::uint16_t>(r.mods | e));
    return out;
}

bool X11HotKeyCenter::grab(Registration& r) {
    const auto wanted = variants(r);
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto& [k, m] : wanted)
        cookies.push_back(
            xcb_grab_key_checked(conn_.raw(), 0, conn_.root(), m, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    r.grabbed.clear();
    const auto codes = conn_.checkAll(cookies, conn_.defaultTimeout);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const auto& code = codes[i];
        if (code && *code == 0) {
            r.grabbed.push_back(wanted[i]);
        } else {
            // BadAccess: another client holds it. Any other error, or no answer at all,
            // leaves the combination unusable as well.
            refused = true;
        }
    }
    if (refused) {
        // Every variant asked for is let go, also one whose late answer was a success.
        r.grabbed = wanted;
        ungrab(r);
        return false;
    }
    return true;
}

void X11HotKeyCenter::ungrab(Registration& r) {
    // A key let go while down may report its release to no one: it is not kept as down.
    for (const auto& [k, m] : r.grabbed) {
        xcb_ungrab_key(conn_.raw(), k, conn_.root(), m);
        held_.erase(k);
    }
    r.grabbed.clear();
    conn_.flush();
}

void X11HotKeyCenter::unregisterHotKey(HotKeyRef ref) {
    auto it = regs_.find(ref);
    if (it == regs_.end()) return;
    ungrab(it->second);
    regs_.erase(it);
    // Once this returns the combination is free, also for another client asking right away.
    conn_.sync(conn_.defaultTimeout);
}

void X11HotKeyCenter::keyboardChanged() {
    refreshPending_ = false;
    const std::uint16_t numLockBefore = keyboard_.numLockMask();
    keyboard_.refresh();
    // A layout change leaves the keys where they are: a grab whose keycode and lock bits
    // stay is kept, so no press falls between a release and a new grab. A combination that
    // someone else holds now stays registered but silent until the next change.
    for (auto& [ref, r] : regs_) {
        std::vector<xcb_keycode_t> keycodes = r.keycodes;
        if (r.code) {
            keycodes.clear();
            if (auto k = keyboard_.keycodeFor(*r.code)) keycodes.push_back(*k);
        }
        if (keycodes == r.keycodes && numLockBefore == keyboard_.numLockMask() && !r.grabbed.empty()) continue;
        ungrab(r);
        r.keycodes = std::move(keycodes);
        grab(r);
    }
}

void X11HotKeyCenter::onEvent(const xcb_generic_event_t& ev) {
    if (keyboard_.changedBy(ev)) {
        // One change of layout brings several events; the keyboard is read once for them all.
        if (!refreshPending_) {
            refreshPending_ = true;
            conn_.post([this] { keyboardChanged(); });
        }
        return;
    }
    const int type = ev.response_type & 0x7f;
    if (type == XCB_KEY_RELEASE) {
        const auto& r = reinterpret_cast<const xcb_key_release_event_t&>(ev);
        held_.erase(r.detail);
        lastRelease_ = {r.detail, r.time};
        return;
    }
    if (type != XCB_KEY_PRESS) return;
    const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(ev);
    // A hot key fires once per press of the user, as the keyboard's repeat is not a new press.
    // A repeat is a press of a key that is down; where the server cannot say so, a release
    // and a press of the same moment.
    const bool repeat = keyboard_.detectableRepeat()
                            ? !held_.insert(e.detail).second
                            : lastRelease_ && lastRelease_->first == e.detail && lastRelease_->second == e.time;
    if (repeat) {
        ++repeatsIgnored_;
        return;
    }
    const auto mods =
        static_cast<std::uint16_t>(e.state & kModifierBits & ~(XCB_MOD_MASK_LOCK | keyboard_.numLockMask()));
    for (const auto& [ref, r] : regs_) {
        if (r.mods != mods || r.grabbed.empty()) continue;
        if (std::find(r.keycodes.begin(), r.keycodes.end(), e.detail) == r.keycodes.end()) continue;
        conn_.post([this, id = r.id] {
            if (handler_) handler_(id);
        });
        return;
    }
}

}  // namespace mavelorn::x11
