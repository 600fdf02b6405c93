// SPDX-License-Identifier: MIT
// Grabs with every combination of NumLock and CapsLock, checked so that a refusal is seen.
#include "platform/x11/x11_hot_key_center.h"

#include <algorithm>
#include <cstdlib>

#include "base/key_map.h"

namespace mavelorn::x11 {

namespace {
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr std::uint16_t kModifierBits = 0xff;  // Shift, Lock, Control, Mod1 to Mod5
}  // namespace

X11HotKeyCenter::X11HotKeyCenter(Connection& conn) : conn_(conn) {
    syms_ = xcb_key_symbols_alloc(conn_.raw());
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
    refreshKeymap();
}

X11HotKeyCenter::~X11HotKeyCenter() {
    for (auto& [ref, r] : regs_) ungrab(r);
    conn_.flush();
    if (syms_) xcb_key_symbols_free(syms_);
}

void X11HotKeyCenter::refreshKeymap() {
    const double t = conn_.defaultTimeout;
    // The map was asked for when the symbols were made or refreshed; one round trip brings
    // it in, so the lookups below never block.
    auto mm = xcb_get_modifier_mapping(conn_.raw());
    conn_.sync(t);
    // A lookup takes the answer in, so a later refresh asks for the map anew.
    xcb_key_symbols_get_keysym(syms_, xcb_get_setup(conn_.raw())->min_keycode, 0);
    numLock_ = 0;
    if (auto r = conn_.reply<xcb_get_modifier_mapping_reply_t>(mm.sequence, t)) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r.get());
        const int per = r->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod)
            for (int k = 0; k < per; ++k) {
                const xcb_keycode_t kc = codes[mod * per + k];
                if (kc && xcb_key_symbols_get_keysym(syms_, kc, 0) == kNumLock)
                    numLock_ = static_cast<std::uint16_t>(1u << mod);
            }
    }
}

xcb_keysym_t X11HotKeyCenter::unshiftedKeysym(xcb_keycode_t keycode) {
    return syms_ ? xcb_key_symbols_get_keysym(syms_, keycode, 0) : 0;
}

std::vector<xcb_keycode_t> X11HotKeyCenter::keycodesFor(xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> out;
    xcb_keycode_t* codes = syms_ ? xcb_key_symbols_get_keycode(syms_, keysym) : nullptr;
    for (xcb_keycode_t* c = codes; c && *c != XCB_NO_SYMBOL; ++c)
        if (std::find(out.begin(), out.end(), *c) == out.end()) out.push_back(*c);
    std::free(codes);
    return out;
}

bool X11HotKeyCenter::installHandler(std::function<void(HotKeyID)> handler) {
    handler_ = std::move(handler);
    return true;
}

std::optional<HotKeyRef> X11HotKeyCenter::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) {
    const auto keysym = keysymForKeyCode(keyCode);
    const auto mods = xModsForCarbon(modifiers);
    if (!keysym || !mods) return std::nullopt;
    Registration r;
    r.keysym = *keysym;
    r.keycodes = keycodesFor(*keysym);
    r.mods = *mods;
    r.id = id;
    if (r.keycodes.empty()) return std::nullopt;  // not on this keyboard
    return add(std::move(r));
}

std::optional<HotKeyRef> X11HotKeyCenter::grabKeycode(xcb_keycode_t keycode, std::uint16_t mods, HotKeyID id) {
    Registration r;
    r.keycodes = {keycode};
    r.mods = mods & kModifierBits;
    r.id = id;
    return add(std::move(r));
}

std::optional<HotKeyRef> X11HotKeyCenter::add(Registration r) {
    // The same combination twice would share one grab; like the platform, refuse it.
    for (const auto& [ref, other] : regs_)
        if (other.mods == r.mods && std::any_of(r.keycodes.begin(), r.keycodes.end(), [&](xcb_keycode_t k) {
                return std::find(other.keycodes.begin(), other.keycodes.end(), k) != other.keycodes.end();
            }))
            return std::nullopt;
    if (!grab(r)) return std::nullopt;
    const HotKeyRef ref = ++next_;
    regs_.emplace(ref, std::move(r));
    return ref;
}

bool X11HotKeyCenter::grab(Registration& r) {
    const std::uint16_t lock = XCB_MOD_MASK_LOCK;
    std::vector<std::uint16_t> extras = {0, lock};
    if (numLock_ && numLock_ != lock) {
        extras.push_back(numLock_);
        extras.push_back(static_cast<std::uint16_t>(numLock_ | lock));
    }
    std::vector<std::pair<xcb_keycode_t, std::uint16_t>> wanted;
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t k : r.keycodes)
        for (std::uint16_t e : extras) {
            const auto m = static_cast<std::uint16_t>(r.mods | e);
            wanted.emplace_back(k, m);
            cookies.push_back(
                xcb_grab_key_checked(conn_.raw(), 0, conn_.root(), m, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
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
    for (const auto& [k, m] : r.grabbed) xcb_ungrab_key(conn_.raw(), k, conn_.root(), m);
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

void X11HotKeyCenter::onEvent(const xcb_generic_event_t& ev) {
    const int type = ev.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        auto e = reinterpret_cast<const xcb_mapping_notify_event_t&>(ev);
        if (e.request != XCB_MAPPING_KEYBOARD && e.request != XCB_MAPPING_MODIFIER) return;
        xcb_refresh_keyboard_mapping(syms_, &e);
        for (auto& [ref, r] : regs_) ungrab(r);
        refreshKeymap();
        // Keys move between keycodes with the map: every registration is grabbed afresh. A
        // combination that someone else holds now stays registered but silent until the
        // next change of the map.
        for (auto& [ref, r] : regs_) {
            if (r.keysym) r.keycodes = keycodesFor(r.keysym);
            grab(r);
        }
        return;
    }
    if (type == XCB_KEY_RELEASE) {
        const auto& r = reinterpret_cast<const xcb_key_release_event_t&>(ev);
        lastRelease_ = {r.detail, r.time};
        return;
    }
    if (type != XCB_KEY_PRESS) return;
    const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(ev);
    // A held key repeats as a release and a press of the same moment; a hot key fires once
    // per press of the user, as the keyboard's repeat is not a new press.
    if (lastRelease_ && lastRelease_->first == e.detail && lastRelease_->second == e.time) {
        ++repeatsIgnored_;
        return;
    }
    const auto mods = static_cast<std::uint16_t>(e.state & kModifierBits & ~(XCB_MOD_MASK_LOCK | numLock_));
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
