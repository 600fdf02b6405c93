// SPDX-License-Identifier: MIT
// Keys found by XKB key name, so that a stored code stays on its physical key under any layout.
#include "backends/x11/x11_keyboard.h"

#include <xkbcommon/xkbcommon.h>
#include "backends/x11/xcb_xkb.h"

#include <cstring>

#include "backends/x11/x_mods.h"

namespace mavelorn::x11 {

namespace {

constexpr xcb_keysym_t kNumLock = 0xff7f;

// Dead keys type nothing of their own; their keycaps show the accent.
struct DeadKey {
    xcb_keysym_t keysym;
    const char* text;
};
constexpr DeadKey deadKeys[] = {
    {0xfe50, "`"},      {0xfe51, "\u00b4"}, {0xfe52, "^"},      {0xfe53, "~"},      {0xfe54, "\u00af"},
    {0xfe55, "\u02d8"}, {0xfe56, "\u02d9"}, {0xfe57, "\u00a8"}, {0xfe58, "\u00b0"}, {0xfe59, "\u02dd"},
    {0xfe5a, "\u02c7"}, {0xfe5b, "\u00b8"}, {0xfe5c, "\u02db"},
};

// The printable text a keysym types; empty for none.
std::string textOf(xcb_keysym_t keysym) {
    for (const auto& d : deadKeys)
        if (d.keysym == keysym) return d.text;
    char buf[16];
    const int n = xkb_keysym_to_utf8(keysym, buf, sizeof buf);
    if (n <= 1) return "";
    if (static_cast<unsigned char>(buf[0]) <= 0x20 || buf[0] == 0x7f) return "";  // controls and space
    return std::string(buf, static_cast<std::size_t>(n - 1));
}

bool isDigit(const std::string& t) { return t.size() == 1 && t[0] >= '0' && t[0] <= '9'; }

// The layout switches of xkeyboard-config that take modifiers people combine with keys.
struct LayoutSwitch {
    std::string_view option;
    std::uint16_t mods;
};
constexpr LayoutSwitch layoutSwitches[] = {
    {"grp:alt_shift_toggle", XMod::mod1 | XMod::shift},
    {"grp:lalt_lshift_toggle", XMod::mod1 | XMod::shift},
    {"grp:ctrl_shift_toggle", XMod::control | XMod::shift},
    {"grp:lctrl_lshift_toggle", XMod::control | XMod::shift},
    {"grp:ctrl_alt_toggle", XMod::control | XMod::mod1},
    {"grp:lctrl_lwin_toggle", XMod::control | XMod::mod4},
    {"grp:lctrl_lwin_rctrl_menu", XMod::control | XMod::mod4},
    // Either Win key selects the other layout while held, and is no Super key any more.
    {"grp:win_switch", XMod::mod4},
};

}  // namespace

std::vector<std::uint16_t> layoutSwitchModifiers(std::string_view options) {
    std::vector<std::uint16_t> out;
    while (!options.empty()) {
        const std::size_t comma = options.find(',');
        const std::string_view option = options.substr(0, comma);
        for (const LayoutSwitch& s : layoutSwitches)
            if (s.option == option) out.push_back(s.mods);
        if (comma == std::string_view::npos) break;
        options.remove_prefix(comma + 1);
    }
    return out;
}

bool X11Keyboard::switchesLayout(std::uint16_t mods) const {
    for (std::uint16_t s : layoutSwitches_)
        if ((mods & s) == s) return true;
    return false;
}

X11Keyboard::X11Keyboard(Connection& conn) : conn_(conn) {
    if (conn_.xkb.present) {
        auto use = xcb_xkb_use_extension(conn_.raw(), XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
        if (auto r = conn_.reply<xcb_xkb_use_extension_reply_t>(use.sequence, conn_.defaultTimeout);
            r && r->supported) {
            xkb_ = true;
            xkbEvent_ = conn_.xkb.firstEvent;
            // A new layout comes as XKB events; a client that uses the extension hears of it
            // only when it asks.
            const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_NAMES_NOTIFY;
            const std::uint16_t parts = 0xff;  // every part of the map
            xcb_xkb_select_events(conn_.raw(), XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts, parts, nullptr);
            // A repeat then comes as a press of a key that is down, which a quick second press
            // of the user (or of a test) never is.
            const std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
            auto flags =
                xcb_xkb_per_client_flags(conn_.raw(), XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0);
            if (auto f = conn_.reply<xcb_xkb_per_client_flags_reply_t>(flags.sequence, conn_.defaultTimeout))
                detectableRepeat_ = (f->supported & f->value & detectable) != 0;
        }
    }
    refresh();
}

X11Keyboard::~X11Keyboard() {
    if (syms_) xcb_key_symbols_free(syms_);
}

bool X11Keyboard::changedBy(const xcb_generic_event_t& ev) const {
    const int type = ev.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto& e = reinterpret_cast<const xcb_mapping_notify_event_t&>(ev);
        return e.request == XCB_MAPPING_KEYBOARD || e.request == XCB_MAPPING_MODIFIER;
    }
    // The options behind a layout are written by whoever set it (setxkbmap, the desktop's
    // keyboard settings), after the new keyboard itself.
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(ev);
        return e.window == conn_.root() && e.atom == conn_.atom(Atom::_XKB_RULES_NAMES);
    }
    if (xkb_ && type == xkbEvent_) {
        const auto kind = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(ev).xkbType;
        return kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY || kind == XCB_XKB_NAMES_NOTIFY;
    }
    return false;
}

void X11Keyboard::refresh() {
    const Deadline deadline(conn_.defaultTimeout);
    // Made anew, the symbols ask for the whole map at once; the round trip below brings the
    // answers in, so the lookups after it never block.
    if (syms_) xcb_key_symbols_free(syms_);
    syms_ = xcb_key_symbols_alloc(conn_.raw());
    auto mm = xcb_get_modifier_mapping(conn_.raw());
    // Rules, model, layout, variant and options, each ended by a zero byte.
    auto rules =
        xcb_get_property(conn_.raw(), 0, conn_.root(), conn_.atom(Atom::_XKB_RULES_NAMES), XCB_ATOM_STRING, 0, 1024);
    std::optional<unsigned int> names;
    if (xkb_)
        names = xcb_xkb_get_names(conn_.raw(), XCB_XKB_ID_USE_CORE_KBD,
                                  XCB_XKB_NAME_DETAIL_KEY_NAMES | XCB_XKB_NAME_DETAIL_KEY_ALIASES)
                    .sequence;
    conn_.sync(deadline.left());
    if (syms_) xcb_key_symbols_get_keysym(syms_, xcb_get_setup(conn_.raw())->min_keycode, 0);

    numLock_ = 0;
    if (auto r = conn_.reply<xcb_get_modifier_mapping_reply_t>(mm.sequence, deadline)) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r.get());
        const int per = r->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod)
            for (int k = 0; k < per; ++k) {
                const xcb_keycode_t kc = codes[mod * per + k];
                if (kc && keysym(kc, 0) == kNumLock) numLock_ = static_cast<std::uint16_t>(1u << mod);
            }
    }
    layoutSwitches_.clear();
    options_.clear();
    if (auto r = conn_.reply<xcb_get_property_reply_t>(rules.sequence, deadline); r && r->format == 8) {
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(r.get()));
        std::string_view rest(bytes, static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
        for (int field = 0; field < 4 && !rest.empty(); ++field) {
            const std::size_t end = rest.find('\0');
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        options_ = std::string(rest.substr(0, rest.find('\0')));
        layoutSwitches_ = layoutSwitchModifiers(options_);
    }
    named_ = false;
    nameOf_.fill({});
    byName_.clear();
    if (names) readNames(*names, deadline);
    ++changes_;
}

void X11Keyboard::readNames(unsigned int sequence, const Deadline& deadline) {
    auto r = conn_.reply<xcb_xkb_get_names_reply_t>(sequence, deadline);
    if (!r) return;
    xcb_xkb_get_names_value_list_t list{};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(r.get()), r->nTypes, r->indicators, r->virtualMods,
                                        r->groupNames, r->nKeys, r->nKeyAliases, r->nRadioGroups, r->which, &list);
    const auto text = [](const char(&n)[4]) { return std::string(n, strnlen(n, 4)); };
    if (list.keyNames)
        for (int i = 0; i < r->nKeys; ++i) {
            const int kc = r->firstKey + i;
            const std::string name = text(list.keyNames[i].name);
            if (kc > 255 || name.empty()) continue;
            nameOf_[static_cast<std::size_t>(kc)] = name;
            byName_.emplace(name, static_cast<xcb_keycode_t>(kc));
        }
    if (list.keyAliases)
        for (int i = 0; i < r->nKeyAliases; ++i)
            if (auto it = byName_.find(text(list.keyAliases[i].real)); it != byName_.end())
                byName_.emplace(text(list.keyAliases[i].alias), it->second);
    named_ = !byName_.empty();
}

xcb_keysym_t X11Keyboard::keysym(xcb_keycode_t keycode, int column) {
    return syms_ ? xcb_key_symbols_get_keysym(syms_, keycode, column) : 0;
}

std::optional<xcb_keycode_t> X11Keyboard::keycodeFor(KeyCode code) const {
    const Key* key = Keys::byCode(code);
    if (!key) return std::nullopt;
    if (named_) {
        auto it = byName_.find(key->xkbName);
        if (it == byName_.end()) return std::nullopt;  // not on this keyboard
        return it->second;
    }
    const xcb_setup_t* setup = xcb_get_setup(conn_.raw());
    const int kc = key->code + 8;
    if (kc < setup->min_keycode || kc > setup->max_keycode) return std::nullopt;
    return static_cast<xcb_keycode_t>(kc);
}

std::optional<KeyCode> X11Keyboard::keyFor(xcb_keycode_t keycode) const {
    if (!named_) {
        if (keycode < 8) return std::nullopt;
        if (const Key* key = Keys::byCode(static_cast<KeyCode>(keycode - 8))) return key->code;
        return std::nullopt;
    }
    if (const Key* key = Keys::byXkbName(nameOf_[keycode])) return key->code;
    // Keycodes of other servers may name a key by what the table knows as an alias.
    for (const auto& [name, kc] : byName_)
        if (kc == keycode)
            if (const Key* key = Keys::byXkbName(name)) return key->code;
    return std::nullopt;
}

std::optional<std::string> X11Keyboard::label(KeyCode code) {
    const Key* key = Keys::byCode(code);
    if (!key || !key->character) return std::nullopt;
    const auto keycode = keycodeFor(code);
    if (!keycode) return std::nullopt;
    const xcb_keysym_t plain = keysym(*keycode, 0);
    const std::string p = textOf(plain), shifted = textOf(keysym(*keycode, 1));
    if (isDigit(p)) return p;
    if (isDigit(shifted)) return shifted;
    if (!p.empty()) {
        // A keycap shows a letter as Shift types it: Q for q. Where Shift types something else
        // the plain character stands (ß, whose capital ẞ newer xkbcommon knows, types ? there).
        const std::string upper = textOf(xkb_keysym_to_upper(plain));
        return upper.empty() || (upper != p && upper != shifted && !shifted.empty()) ? p : upper;
    }
    if (!shifted.empty()) return shifted;
    return std::nullopt;
}

}  // namespace mavelorn::x11
