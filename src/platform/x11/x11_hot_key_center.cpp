// Grabs with every combination of NumLock and CapsLock, checked so that a refusal is seen; a
// combination another client holds through XInput 2 (which core grabs do not clash with) is
// refused as well, since its presses would go there.
#include "platform/x11/x11_hot_key_center.h"

#include <algorithm>
#include <cstdlib>

#include <xcb/xinput.h>
// The header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "base/key_map.h"

namespace mavelorn::x11 {

namespace {
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kShiftL = 0xffe1, kShiftR = 0xffe2, kControlL = 0xffe3, kControlR = 0xffe4;
constexpr xcb_keysym_t kAltL = 0xffe9, kAltR = 0xffea, kSuperL = 0xffeb, kSuperR = 0xffec;
constexpr std::uint16_t kModifierBits = 0xff;  // Shift, Lock, Control, Mod1 to Mod5
}  // namespace

X11HotKeyCenter::X11HotKeyCenter(Connection& conn) : conn_(conn) {
    syms_ = xcb_key_symbols_alloc(conn_.raw());
    askForDetectableRepeat();
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
    refreshKeymap();
}

X11HotKeyCenter::~X11HotKeyCenter() {
    for (auto& [ref, r] : regs_) ungrab(r);
    conn_.flush();
    if (syms_) xcb_key_symbols_free(syms_);
}

void X11HotKeyCenter::keymapChanged() {
    for (auto& [ref, r] : regs_) ungrab(r);
    refreshKeymap();
    // Keys move between keycodes with the map: every registration is grabbed afresh. A
    // combination that someone else holds now stays registered but silent until the next
    // change of the map.
    for (auto& [ref, r] : regs_) {
        if (r.keysym) r.keycodes = keycodesFor(r.keysym);
        grab(r);
    }
}

void X11HotKeyCenter::askForDetectableRepeat() {
    const double t = conn_.defaultTimeout;
    const char name[] = "XKEYBOARD";
    auto ext =
        conn_.reply<xcb_query_extension_reply_t>(xcb_query_extension(conn_.raw(), sizeof name - 1, name).sequence, t);
    if (!ext || !ext->present) return;
    auto use = conn_.reply<xcb_xkb_use_extension_reply_t>(xcb_xkb_use_extension(conn_.raw(), 1, 0).sequence, t);
    if (!use || !use->supported) return;
    // Once XKB is in use the server tells of map changes only through its own events.
    xkbEvent_ = ext->first_event;
    const std::uint16_t events = XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY;
    const std::uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                                XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events(conn_.raw(), XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts, parts, nullptr);
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    auto r = conn_.reply<xcb_xkb_per_client_flags_reply_t>(
        xcb_xkb_per_client_flags(conn_.raw(), XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0).sequence, t);
    detectableRepeat_ = r && (r->value & flag);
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
    for (auto& keys : modifierKeys_) keys.clear();
    if (auto r = conn_.reply<xcb_get_modifier_mapping_reply_t>(mm.sequence, t)) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r.get());
        const int per = r->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod)
            for (int k = 0; k < per; ++k) {
                const xcb_keycode_t kc = codes[mod * per + k];
                if (!kc) continue;
                // The keys people press for it; a keyboard map lists others as well (Meta, Hyper).
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(syms_, kc, 0);
                const bool usual = sym == kShiftL || sym == kShiftR || sym == kControlL || sym == kControlR ||
                                   sym == kAltL || sym == kAltR || sym == kSuperL || sym == kSuperR;
                if (usual &&
                    std::find(modifierKeys_[mod].begin(), modifierKeys_[mod].end(), kc) == modifierKeys_[mod].end())
                    modifierKeys_[mod].push_back(kc);
                if (xcb_key_symbols_get_keysym(syms_, kc, 0) == kNumLock)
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
    bool refused = heldThroughXInput(r.keycodes, extras, r.mods) || modifierKeyHeld(r.mods);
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

bool X11HotKeyCenter::modifierKeyHeld(std::uint16_t mods) {
    // A client that grabs a modifier key itself (icewm its menu on the Super keys) takes the
    // keyboard the moment that key goes down with the others held, so no combination with it
    // reaches this program. That counts only when every key of the modifier is held so (fvwm3
    // takes the right Super key alone; the left one still works). Tried with the rest of the
    // combination held, and let go in the same burst.
    struct Tried {
        int mod;
        xcb_void_cookie_t cookie;
    };
    std::vector<Tried> tried;
    for (int mod = 0; mod < 8; ++mod) {
        const auto bit = static_cast<std::uint16_t>(1u << mod);
        if (!(mods & bit)) continue;
        const auto others = static_cast<std::uint16_t>(mods & ~bit);
        for (xcb_keycode_t k : modifierKeys_[static_cast<std::size_t>(mod)]) {
            tried.push_back({mod, xcb_grab_key_checked(conn_.raw(), 0, conn_.root(), others, k, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC)});
            xcb_ungrab_key(conn_.raw(), k, conn_.root(), others);
        }
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const Tried& t : tried) cookies.push_back(t.cookie);
    const auto codes = conn_.checkAll(cookies, conn_.defaultTimeout);
    std::array<int, 8> keys{}, held{};
    for (std::size_t i = 0; i < tried.size(); ++i) {
        ++keys[static_cast<std::size_t>(tried[i].mod)];
        if (codes[i] && *codes[i] != 0) ++held[static_cast<std::size_t>(tried[i].mod)];
    }
    for (std::size_t mod = 0; mod < 8; ++mod)
        if (keys[mod] > 0 && held[mod] == keys[mod]) return true;
    return false;
}

bool X11HotKeyCenter::heldThroughXInput(const std::vector<xcb_keycode_t>& keycodes,
                                        const std::vector<std::uint16_t>& extras, std::uint16_t mods) {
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
    std::vector<std::uint32_t> variants;
    for (std::uint16_t e : extras)
        if (!(e & XCB_MOD_MASK_LOCK)) variants.push_back(static_cast<std::uint32_t>(mods | e));
    const std::uint32_t mask = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS;
    bool held = false;
    for (xcb_keycode_t k : keycodes) {
        // A passive grab of the same kind answers with the variants another client holds; the
        // ones it took are let go at once, as only the core grab is kept.
        auto cookie = xcb_input_xi_passive_grab_device(
            conn_.raw(), XCB_CURRENT_TIME, conn_.root(), XCB_CURSOR_NONE, k, XCB_INPUT_DEVICE_ALL_MASTER,
            static_cast<std::uint16_t>(variants.size()), 1, XCB_INPUT_GRAB_TYPE_KEYCODE, XCB_INPUT_GRAB_MODE_22_ASYNC,
            XCB_INPUT_GRAB_MODE_22_ASYNC, 0, &mask, variants.data());
        auto reply = conn_.reply<xcb_input_xi_passive_grab_device_reply_t>(cookie.sequence, t);
        if (!reply) continue;
        std::vector<std::uint32_t> taken;
        const auto* failed = xcb_input_xi_passive_grab_device_modifiers(reply.get());
        for (int i = 0; i < xcb_input_xi_passive_grab_device_modifiers_length(reply.get()); ++i)
            taken.push_back(failed[i].modifiers);
        std::vector<std::uint32_t> mine;
        for (std::uint32_t v : variants)
            if (std::find(taken.begin(), taken.end(), v) == taken.end()) mine.push_back(v);
        if (!mine.empty())
            xcb_input_xi_passive_ungrab_device(conn_.raw(), conn_.root(), k, XCB_INPUT_DEVICE_ALL_MASTER,
                                               static_cast<std::uint16_t>(mine.size()), XCB_INPUT_GRAB_TYPE_KEYCODE,
                                               mine.data());
        held = held || !taken.empty();
    }
    return held;
}

void X11HotKeyCenter::ungrab(Registration& r) {
    // A key let go while nothing holds it is not heard of; a later press must count as new.
    for (const auto& [k, m] : r.grabbed) down_.erase(k);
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
        keymapChanged();
        return;
    }
    // A client that speaks XKB hears of map changes through its events instead.
    if (xkbEvent_ && type == xkbEvent_) {
        const std::uint8_t kind = reinterpret_cast<const std::uint8_t*>(&ev)[1];
        if (kind != XCB_XKB_MAP_NOTIFY && kind != XCB_XKB_NEW_KEYBOARD_NOTIFY) return;
        // The symbols are read afresh: the old ones know nothing of the new map.
        xcb_key_symbols_free(syms_);
        syms_ = xcb_key_symbols_alloc(conn_.raw());
        keymapChanged();
        return;
    }
    if (type == XCB_KEY_RELEASE) {
        const auto& r = reinterpret_cast<const xcb_key_release_event_t&>(ev);
        lastRelease_ = {r.detail, r.time};
        down_.erase(r.detail);
        return;
    }
    if (type != XCB_KEY_PRESS) return;
    const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(ev);
    // A hot key fires once per press of the user, as the keyboard's repeat is not a new press.
    // With detectable repeat the server sends a held key's repeats as presses alone, so a press
    // of a key still down is one. Without it a repeat comes as a release and a press of the same
    // moment; that test can also take a quick new press for one, since event times are coarse.
    const bool repeat = detectableRepeat_
                            ? down_.count(e.detail) != 0
                            : lastRelease_ && lastRelease_->first == e.detail && lastRelease_->second == e.time;
    down_.insert(e.detail);
    if (repeat) {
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
