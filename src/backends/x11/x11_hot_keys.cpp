// SPDX-License-Identifier: MIT
// Grabs with every combination of NumLock and CapsLock, checked so that a refusal is seen; a
// combination another client holds through XInput 2 (which core grabs do not clash with), or by
// grabbing its modifier keys themselves, is refused as well, since its presses would go there,
// and so is one whose modifiers switch the keyboard's layout.
#include "backends/x11/x11_hot_keys.h"

#include <algorithm>

#include <xcb/xinput.h>

#include "backends/x11/x_mods.h"
#include "base/log.h"

namespace mavelorn::x11 {

namespace {
constexpr std::uint16_t kModifierBits = 0xff;  // Shift, Lock, Control, Mod1 to Mod5
constexpr xcb_keysym_t kShiftL = 0xffe1, kShiftR = 0xffe2, kControlL = 0xffe3, kControlR = 0xffe4;
constexpr xcb_keysym_t kAltL = 0xffe9, kAltR = 0xffea, kSuperL = 0xffeb, kSuperR = 0xffec;
}  // namespace

X11HotKeys::X11HotKeys(Connection& conn) : conn_(conn), keyboard_(conn) {
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
}

X11HotKeys::~X11HotKeys() {
    for (auto& [token, r] : regs_) ungrab(r);
    conn_.flush();
}

HoldResult X11HotKeys::hold(const Shortcut& shortcut, std::uint32_t id) {
    const auto keycode = keyboard_.keycodeFor(shortcut.key);
    if (!keycode) return {std::nullopt, HoldRefusal::noSuchKey};
    Registration r;
    r.key = shortcut.key;
    r.keycodes = {*keycode};
    r.mods = xMask(shortcut.mods);
    r.id = id;
    return add(std::move(r));
}

bool X11HotKeys::heldByOne(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t mods) const {
    for (const auto& [token, other] : regs_)
        if (other.mods == mods && std::any_of(keycodes.begin(), keycodes.end(), [&](xcb_keycode_t k) {
                return std::find(other.keycodes.begin(), other.keycodes.end(), k) != other.keycodes.end();
            }))
            return true;
    return false;
}

HoldResult X11HotKeys::add(Registration r) {
    // The same combination twice would share one grab; like another client's, it is taken.
    if (heldByOne(r.keycodes, r.mods) || !grab(r)) {
        if (log::enabled(log::Category::x11))
            log::write(log::Category::x11, "key " + std::to_string(r.keycodes.front()) + " with modifiers " +
                                               std::to_string(r.mods) + " is taken");
        return {std::nullopt, HoldRefusal::taken};
    }
    const std::uint64_t token = ++next_;
    regs_.emplace(token, std::move(r));
    return {token, HoldRefusal::taken};
}

bool X11HotKeys::isFree(const Shortcut& shortcut) {
    const auto keycode = keyboard_.keycodeFor(shortcut.key);
    const std::uint16_t mods = xMask(shortcut.mods);
    if (!keycode || keyboard_.switchesLayout(mods)) return false;
    // A grab of this connection would replace its own one, and letting go would lose it.
    if (heldByOne({*keycode}, mods)) return true;
    Registration trial;
    trial.keycodes = {*keycode};
    trial.mods = mods;
    if (!grab(trial)) return false;
    ungrab(trial);
    // Let go before this returns, so that another client asking next finds it free.
    conn_.sync(conn_.defaultTimeout);
    return true;
}

std::vector<std::pair<xcb_keycode_t, std::uint16_t>> X11HotKeys::variants(const Registration& r) const {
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

bool X11HotKeys::grab(Registration& r) {
    // Held together these keys change the keyboard's layout: no press of the combination comes.
    if (keyboard_.switchesLayout(r.mods)) {
        r.grabbed.clear();
        return false;
    }
    const auto wanted = variants(r);
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto& [k, m] : wanted)
        cookies.push_back(
            xcb_grab_key_checked(conn_.raw(), 0, conn_.root(), m, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = heldThroughXInput(wanted) || modifierKeyHeld(r.mods);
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

bool X11HotKeys::heldThroughXInput(const std::vector<std::pair<xcb_keycode_t, std::uint16_t>>& variants) {
    if (!conn_.xinput.present) return false;
    const double t = conn_.defaultTimeout;
    if (!xinputAnnounced_) {
        auto v =
            conn_.reply<xcb_input_xi_query_version_reply_t>(xcb_input_xi_query_version(conn_.raw(), 2, 2).sequence, t);
        if (!v || v->major_version < 2) return false;
        xinputAnnounced_ = true;
    }
    // With CapsLock on, some window managers hold combinations they do not hold otherwise
    // (mutter, Ctrl+Alt+Super+arrow): those count only while the lock is on, not as taken.
    std::map<xcb_keycode_t, std::vector<std::uint32_t>> byKey;
    for (const auto& [k, m] : variants)
        if (!(m & XCB_MOD_MASK_LOCK)) byKey[k].push_back(m);
    const std::uint32_t mask = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS;
    bool held = false;
    for (auto& [k, mods] : byKey) {
        // A passive grab of the same kind answers with the variants another client holds; the
        // ones it took are let go at once, as only the core grab is kept.
        auto cookie = xcb_input_xi_passive_grab_device(
            conn_.raw(), XCB_CURRENT_TIME, conn_.root(), XCB_CURSOR_NONE, k, XCB_INPUT_DEVICE_ALL_MASTER,
            static_cast<std::uint16_t>(mods.size()), 1, XCB_INPUT_GRAB_TYPE_KEYCODE, XCB_INPUT_GRAB_MODE_22_ASYNC,
            XCB_INPUT_GRAB_MODE_22_ASYNC, 0, &mask, mods.data());
        auto reply = conn_.reply<xcb_input_xi_passive_grab_device_reply_t>(cookie.sequence, t);
        if (!reply) continue;
        std::vector<std::uint32_t> taken;
        const auto* failed = xcb_input_xi_passive_grab_device_modifiers(reply.get());
        for (int i = 0; i < xcb_input_xi_passive_grab_device_modifiers_length(reply.get()); ++i)
            taken.push_back(failed[i].modifiers);
        std::vector<std::uint32_t> mine;
        for (std::uint32_t v : mods)
            if (std::find(taken.begin(), taken.end(), v) == taken.end()) mine.push_back(v);
        if (!mine.empty())
            xcb_input_xi_passive_ungrab_device(conn_.raw(), conn_.root(), k, XCB_INPUT_DEVICE_ALL_MASTER,
                                               static_cast<std::uint16_t>(mine.size()), XCB_INPUT_GRAB_TYPE_KEYCODE,
                                               mine.data());
        held = held || !taken.empty();
    }
    return held;
}

bool X11HotKeys::modifierKeyHeld(std::uint16_t mods) {
    const double t = conn_.defaultTimeout;
    if (!modifierKeys_) {
        // The keys of each modifier bit that people press for it; a map lists others too (Meta, Hyper).
        const xcb_setup_t* setup = xcb_get_setup(conn_.raw());
        const xcb_keycode_t lo = setup->min_keycode, hi = setup->max_keycode;
        auto mm = xcb_get_modifier_mapping(conn_.raw());
        auto km = xcb_get_keyboard_mapping(conn_.raw(), lo, static_cast<std::uint8_t>(hi - lo + 1));
        const Deadline d(t);
        auto modifiers = conn_.reply<xcb_get_modifier_mapping_reply_t>(mm.sequence, d);
        auto keys = conn_.reply<xcb_get_keyboard_mapping_reply_t>(km.sequence, d);
        if (!modifiers || !keys) return false;
        std::array<std::vector<xcb_keycode_t>, 8> found;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keys.get());
        const int symsLength = xcb_get_keyboard_mapping_keysyms_length(keys.get());
        const int per = modifiers->keycodes_per_modifier, perKey = keys->keysyms_per_keycode;
        for (int mod = 0; mod < 8; ++mod)
            for (int i = 0; i < per; ++i) {
                const xcb_keycode_t kc = codes[mod * per + i];
                const int at = (kc - lo) * perKey;
                if (!kc || kc < lo || at < 0 || at >= symsLength) continue;
                const xcb_keysym_t sym = syms[at];
                const bool usual = sym == kShiftL || sym == kShiftR || sym == kControlL || sym == kControlR ||
                                   sym == kAltL || sym == kAltR || sym == kSuperL || sym == kSuperR;
                auto& list = found[static_cast<std::size_t>(mod)];
                if (usual && std::find(list.begin(), list.end(), kc) == list.end()) list.push_back(kc);
            }
        modifierKeys_ = found;
    }
    // A client that grabs a modifier key itself (icewm its menu on the Super keys) takes the
    // keyboard the moment that key goes down with the others held, so no combination with it
    // reaches this program. That counts only when every key of the modifier is held so (fvwm3
    // takes the right Super key alone; the left one still works). Tried with the rest of the
    // combination held, and let go in the same burst.
    struct Tried {
        std::size_t mod;
        xcb_void_cookie_t cookie;
    };
    std::vector<Tried> tried;
    for (std::size_t mod = 0; mod < 8; ++mod) {
        const auto bit = static_cast<std::uint16_t>(1u << mod);
        if (!(mods & bit)) continue;
        const auto others = static_cast<std::uint16_t>(mods & ~bit);
        for (xcb_keycode_t k : (*modifierKeys_)[mod]) {
            tried.push_back({mod, xcb_grab_key_checked(conn_.raw(), 0, conn_.root(), others, k, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC)});
            xcb_ungrab_key(conn_.raw(), k, conn_.root(), others);
        }
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const Tried& x : tried) cookies.push_back(x.cookie);
    const auto codes = conn_.checkAll(cookies, t);
    std::array<int, 8> keys{}, held{};
    for (std::size_t i = 0; i < tried.size(); ++i) {
        ++keys[tried[i].mod];
        if (codes[i] && *codes[i] != 0) ++held[tried[i].mod];
    }
    for (std::size_t mod = 0; mod < 8; ++mod)
        if (keys[mod] > 0 && held[mod] == keys[mod]) return true;
    return false;
}

void X11HotKeys::ungrab(Registration& r) {
    // A key let go while down may report its release to no one: it is not kept as down.
    for (const auto& [k, m] : r.grabbed) {
        xcb_ungrab_key(conn_.raw(), k, conn_.root(), m);
        held_.erase(k);
    }
    r.grabbed.clear();
    conn_.flush();
}

void X11HotKeys::release(std::uint64_t token) {
    auto it = regs_.find(token);
    if (it == regs_.end()) return;
    ungrab(it->second);
    regs_.erase(it);
    // Once this returns the combination is free, also for another client asking right away.
    conn_.sync(conn_.defaultTimeout);
}

void X11HotKeys::keyboardChanged() {
    refreshPending_ = false;
    const std::uint16_t numLockBefore = keyboard_.numLockMask();
    keyboard_.refresh();
    modifierKeys_.reset();
    // A layout change leaves the keys where they are: a grab whose keycode and lock bits
    // stay is kept, so no press falls between a release and a new grab. A combination that
    // someone else holds now stays registered but silent until the next change.
    for (auto& [token, r] : regs_) {
        std::vector<xcb_keycode_t> keycodes;
        if (auto k = keyboard_.keycodeFor(r.key)) keycodes.push_back(*k);
        if (keycodes == r.keycodes && numLockBefore == keyboard_.numLockMask() && !r.grabbed.empty()) continue;
        ungrab(r);
        r.keycodes = std::move(keycodes);
        grab(r);
    }
}

void X11HotKeys::onEvent(const xcb_generic_event_t& ev) {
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
    for (const auto& [token, r] : regs_) {
        if (r.mods != mods || r.grabbed.empty()) continue;
        if (std::find(r.keycodes.begin(), r.keycodes.end(), e.detail) == r.keycodes.end()) continue;
        conn_.post([this, id = r.id] {
            if (handler_) handler_(id);
        });
        return;
    }
}

}  // namespace mavelorn::x11
