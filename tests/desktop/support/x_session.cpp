// SPDX-License-Identifier: MIT
// Bounded waits: poll() on the socket, or the Qt loop woken by a socket notifier and a timer.
#include "support/x_session.h"

#include <poll.h>
#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "backends/x11/x_mods.h"
#include "base/keys.h"

namespace mavelorn::desktop {

namespace {
using Steady = std::chrono::steady_clock;

// What a key types on the test desktop's US layout; absent for none.
std::optional<std::uint32_t> usKeysymOf(KeyCode code) {
    const Key* k = Keys::byCode(code);
    if (!k || !k->usKeysym) return std::nullopt;
    return k->usKeysym;
}

template <typename R>
struct Freed {
    R* p;
    ~Freed() { std::free(p); }
    R* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};
}  // namespace

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}

std::unique_ptr<XSession> XSession::open(const std::string& display, std::string* error, const std::string& cookie) {
    std::unique_ptr<XSession> s(new XSession());
    int screen = 0;
    if (cookie.empty()) {
        s->c_ = xcb_connect(display.c_str(), &screen);
    } else {
        std::string name = "MIT-MAGIC-COOKIE-1", data = cookie;
        xcb_auth_info_t auth{static_cast<int>(name.size()), name.data(), static_cast<int>(data.size()), data.data()};
        s->c_ = xcb_connect_to_display_with_auth_info(display.c_str(), &auth, &screen);
    }
    if (!s->c_ || xcb_connection_has_error(s->c_)) {
        if (error) *error = "cannot connect to " + display;
        if (s->c_) xcb_disconnect(s->c_);
        s->c_ = nullptr;
        return nullptr;
    }
    s->root_ = xcb_setup_roots_iterator(xcb_get_setup(s->c_)).data->root;
    s->syms_ = xcb_key_symbols_alloc(s->c_);
    // Structure events of the root carry the announcements sent to it (a new tray's MANAGER).
    const std::uint32_t mask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(s->c_, s->root_, XCB_CW_EVENT_MASK, &mask);
    for (xcb_window_t w : s->clientList()) s->watch(w);
    s->sync();
    return s;
}

XSession::~XSession() {
    notifier_.reset();
    if (syms_) xcb_key_symbols_free(syms_);
    if (c_) xcb_disconnect(c_);
}

xcb_atom_t XSession::atom(const std::string& name) {
    if (auto it = atoms_.find(name); it != atoms_.end()) return it->second;
    Freed<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr)};
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    atoms_[name] = a;
    return a;
}

void XSession::sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

void XSession::watch(xcb_window_t w) {
    if (watched_.count(w)) return;
    watched_[w] = true;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
}

void XSession::drain() {
    bool listChanged = false;
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        const int type = ev->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(ev);
            if (p->window == root_ && p->atom == atom("_NET_CLIENT_LIST")) listChanged = true;
        } else if (type == XCB_DESTROY_NOTIFY) {
            watched_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window);
        } else if (type == XCB_CLIENT_MESSAGE) {
            // Sent to the root with SubstructureNotify among their masks, so this client hears them.
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
            ++messages_[{m->type, m->window}];
        }
        std::free(ev);
    }
    // New clients are watched too, so changes of their geometry and state wake the waits.
    if (listChanged) {
        for (xcb_window_t w : clientList()) watch(w);
        xcb_flush(c_);
    }
}

bool XSession::waitFor(const std::function<bool()>& done, double timeout) {
    const auto deadline = Steady::now() + std::chrono::milliseconds(static_cast<long>(std::ceil(timeout * 1000)));
    auto msLeft = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        return ms < 0 ? 0 : static_cast<int>(ms);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { drain(); });
    }
    QTimer bound;
    bound.setSingleShot(true);
    for (;;) {
        xcb_flush(c_);
        drain();
        if (done()) return true;
        // The check itself may have taken events off the socket: look at them before sleeping.
        if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(c_)) {
            std::free(queued);
            continue;
        }
        const int left = msLeft();
        if (left == 0) return false;
        if (app) {
            bound.start(left);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, left);
        }
    }
}

bool XSession::waitLooking(const std::function<bool()>& done, double timeout, double slice) {
    const auto deadline = Steady::now() + std::chrono::duration<double>(timeout);
    while (Steady::now() < deadline)
        if (waitFor(done, slice)) return true;
    return done();
}

std::optional<std::vector<std::uint8_t>> XSession::property(xcb_window_t w, xcb_atom_t p, std::uint8_t* format,
                                                            xcb_atom_t* type) {
    // Whole values, up to 4 MiB: a window's icons are tens of thousands of words.
    constexpr std::uint32_t words = 1u << 20;
    Freed<xcb_get_property_reply_t> r{
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr)};
    if (!r || r->type == XCB_ATOM_NONE) return std::nullopt;
    *format = r->format;
    if (type) *type = r->type;
    const auto* d = static_cast<const std::uint8_t*>(xcb_get_property_value(r.p));
    return std::vector<std::uint8_t>(d, d + xcb_get_property_value_length(r.p));
}

std::vector<std::uint32_t> XSession::cardinals(xcb_window_t w, const std::string& name) {
    std::uint8_t format = 0;
    auto bytes = property(w, atom(name), &format);
    if (!bytes || format != 32) return {};
    std::vector<std::uint32_t> out(bytes->size() / 4);
    if (!out.empty()) std::memcpy(out.data(), bytes->data(), out.size() * 4);
    return out;
}

std::vector<xcb_atom_t> XSession::atoms(xcb_window_t w, const std::string& name) { return cardinals(w, name); }

int XSession::messagesAbout(xcb_window_t w, const std::string& type) {
    // Whatever the server sent before this round trip's answer is read after it.
    sync();
    drain();
    auto it = messages_.find({atom(type), w});
    return it == messages_.end() ? 0 : it->second;
}

std::vector<xcb_window_t> XSession::clientList() { return cardinals(root_, "_NET_CLIENT_LIST"); }
std::vector<xcb_window_t> XSession::stackingBottomFirst() { return cardinals(root_, "_NET_CLIENT_LIST_STACKING"); }

xcb_window_t XSession::frameOf(xcb_window_t client) {
    for (xcb_window_t w = client;;) {
        Freed<xcb_query_tree_reply_t> r{xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr)};
        if (!r) return XCB_WINDOW_NONE;
        if (r.p->parent == root_ || r.p->parent == XCB_WINDOW_NONE) return w;
        w = r.p->parent;
    }
}

std::vector<xcb_window_t> XSession::topLevelOrderOf(const std::vector<xcb_window_t>& clients) {
    std::map<xcb_window_t, xcb_window_t> byFrame;  // top-level ancestor to client
    for (xcb_window_t w : clients) byFrame[frameOf(w)] = w;
    Freed<xcb_query_tree_reply_t> t{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    std::vector<xcb_window_t> out;
    if (!t) return out;
    const xcb_window_t* kids = xcb_query_tree_children(t.p);
    for (int i = xcb_query_tree_children_length(t.p) - 1; i >= 0; --i)
        if (auto it = byFrame.find(kids[i]); it != byFrame.end()) out.push_back(it->second);
    return out;
}

xcb_window_t XSession::activeWindow() {
    auto v = cardinals(root_, "_NET_ACTIVE_WINDOW");
    return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v[0];
}

std::optional<std::string> XSession::wmClass(xcb_window_t w) {
    std::uint8_t format = 0;
    auto bytes = property(w, XCB_ATOM_WM_CLASS, &format);
    if (!bytes || format != 8) return std::nullopt;
    const std::string s(bytes->begin(), bytes->end());
    const auto nul = s.find('\0');
    if (nul == std::string::npos) return std::nullopt;
    return std::string(s.c_str() + nul + 1);
}

std::optional<std::uint32_t> XSession::pidOf(xcb_window_t w) {
    auto v = cardinals(w, "_NET_WM_PID");
    if (v.empty()) return std::nullopt;
    return v[0];
}

bool XSession::hasState(xcb_window_t w, const std::string& state) {
    const auto s = atoms(w, "_NET_WM_STATE");
    return std::find(s.begin(), s.end(), atom(state)) != s.end();
}

bool XSession::wmRunning() {
    auto check = cardinals(root_, "_NET_SUPPORTING_WM_CHECK");
    if (check.empty() || !check[0]) return false;
    auto self = cardinals(check[0], "_NET_SUPPORTING_WM_CHECK");
    return !self.empty() && self[0] == check[0];
}

xcb_window_t XSession::selectionOwner(const std::string& selection) {
    // A new owner is announced to those who ask for it, so that waits on owners wake.
    const xcb_atom_t a = atom(selection);
    if (!selectionsWatched_[a]) {
        selectionsWatched_[a] = true;
        std::free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 5, 0), nullptr));
        xcb_xfixes_select_selection_input(c_, root_, a,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    Freed<xcb_get_selection_owner_reply_t> r{
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, atom(selection)), nullptr)};
    return r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
}

std::optional<Box> XSession::clientBox(xcb_window_t w) {
    Freed<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)};
    Freed<xcb_translate_coordinates_reply_t> t{
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr)};
    if (!g || !t) return std::nullopt;
    return Box{t->dst_x - g->border_width, t->dst_y - g->border_width, g->width + 2 * g->border_width,
               g->height + 2 * g->border_width};
}

std::optional<Box> XSession::outerBox(xcb_window_t w) {
    auto c = clientBox(w);
    if (!c) return std::nullopt;
    auto f = cardinals(w, "_NET_FRAME_EXTENTS");
    if (f.size() < 4) f = {0, 0, 0, 0};
    return Box{c->x - int(f[0]), c->y - int(f[2]), c->w + int(f[0] + f[1]), c->h + int(f[2] + f[3])};
}

std::optional<Box> XSession::visibleBox(xcb_window_t w) {
    auto o = outerBox(w);
    if (!o) return std::nullopt;
    auto g = cardinals(w, "_GTK_FRAME_EXTENTS");
    if (g.size() < 4) g = {0, 0, 0, 0};
    return Box{o->x + int(g[0]), o->y + int(g[2]), o->w - int(g[0] + g[1]), o->h - int(g[2] + g[3])};
}

bool XSession::isShown(xcb_window_t w) {
    auto s = cardinals(w, "WM_STATE");
    return !s.empty() && s[0] == 1;
}

bool XSession::keyboardFree() {
    Freed<xcb_grab_keyboard_reply_t> r{xcb_grab_keyboard_reply(
        c_, xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr)};
    if (!r || r->status != XCB_GRAB_STATUS_SUCCESS) return false;
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    return true;
}

std::vector<std::uint32_t> XSession::workArea() {
    auto v = cardinals(root_, "_NET_WORKAREA");
    if (v.size() > 4) v.resize(4);
    return v;
}

void XSession::clientMessage(xcb_window_t w, const std::string& type, std::uint32_t d0, std::uint32_t d1,
                             std::uint32_t d2, std::uint32_t d3, std::uint32_t d4) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = atom(type);
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = d3;
    ev.data.data32[4] = d4;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c_);
}

void XSession::activate(xcb_window_t w) { clientMessage(w, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME, 0); }

void XSession::minimize(xcb_window_t w) { clientMessage(w, "WM_CHANGE_STATE", 3 /* Iconic */); }

void XSession::setDesktopCount(std::uint32_t n) { clientMessage(root_, "_NET_NUMBER_OF_DESKTOPS", n); }

void XSession::showDesktop(std::uint32_t n) { clientMessage(root_, "_NET_CURRENT_DESKTOP", n, XCB_CURRENT_TIME); }

void XSession::setState(xcb_window_t w, bool on, const std::string& state) {
    clientMessage(w, "_NET_WM_STATE", on ? 1 : 0, atom(state), 0, 2);
}

void XSession::moveResize(xcb_window_t w, const Box& b) {
    // Static gravity: the box is the client window's own.
    clientMessage(w, "_NET_MOVERESIZE_WINDOW", 10u | (0xfu << 8) | (2u << 12), std::uint32_t(b.x), std::uint32_t(b.y),
                  std::uint32_t(b.w), std::uint32_t(b.h));
}

bool XSession::setMonitor(const std::string& name, const Box& b) {
    // Written out: the library's own SetMonitor request leaves one part of its length unset.
    xcb_randr_monitor_info_t info{};
    info.name = atom(name);
    info.x = static_cast<std::int16_t>(b.x);
    info.y = static_cast<std::int16_t>(b.y);
    info.width = static_cast<std::uint16_t>(b.w);
    info.height = static_cast<std::uint16_t>(b.h);
    info.width_in_millimeters = static_cast<std::uint32_t>(b.w * 254 / 960);
    info.height_in_millimeters = static_cast<std::uint32_t>(b.h * 254 / 960);
    static const xcb_protocol_request_t request = {4, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    xcb_randr_set_monitor_request_t head{};
    head.window = root_;
    iovec parts[6] = {};
    parts[2] = {&head, sizeof head};
    parts[3] = {nullptr, -sizeof head & 3};
    parts[4] = {&info, sizeof info};
    parts[5] = {nullptr, -sizeof info & 3};
    xcb_generic_error_t* e = xcb_request_check(c_, {xcb_send_request(c_, XCB_REQUEST_CHECKED, parts + 2, &request)});
    std::free(e);
    return !e;
}

bool XSession::deleteMonitor(const std::string& name) {
    xcb_generic_error_t* e = xcb_request_check(c_, xcb_randr_delete_monitor_checked(c_, root_, atom(name)));
    std::free(e);
    return !e;
}

xcb_keycode_t XSession::keycode(std::uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms_, keysym);
    const xcb_keycode_t k = codes ? codes[0] : 0;
    std::free(codes);
    return k;
}

bool XSession::combinationTaken(std::uint32_t keysym, std::uint16_t mods) {
    const xcb_keycode_t k = keycode(keysym);
    if (!k) return false;
    // Each grab is let go in the same burst of requests that makes it, so that a window manager
    // taking its keys at this moment is not refused them by the look.
    const auto core = xcb_grab_key_checked(c_, 0, root_, mods, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_ungrab_key(c_, k, root_, mods);
    // XInput 2 grabs (as mutter makes them) do not clash with core ones; a passive grab of the
    // same kind answers with the modifiers it could not have.
    std::free(xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 2), nullptr));
    const std::uint32_t mask = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS, modifiers = mods;
    const auto xi = xcb_input_xi_passive_grab_device(
        c_, XCB_CURRENT_TIME, root_, XCB_CURSOR_NONE, k, XCB_INPUT_DEVICE_ALL_MASTER, 1, 1, XCB_INPUT_GRAB_TYPE_KEYCODE,
        XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, 0, &mask, &modifiers);
    xcb_input_xi_passive_ungrab_device(c_, root_, k, XCB_INPUT_DEVICE_ALL_MASTER, 1, XCB_INPUT_GRAB_TYPE_KEYCODE,
                                       &modifiers);
    // A client that grabs every key of one of the modifiers (icewm its Super keys) gets the
    // keyboard as soon as that key goes down with the others held.
    std::vector<std::pair<int, xcb_void_cookie_t>> modifierKeys;
    Freed<xcb_get_modifier_mapping_reply_t> map{
        xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr)};
    const std::uint32_t usual[8][2] = {{Keysym::shift, 0xffe2}, {0, 0}, {Keysym::control, 0xffe4},
                                       {Keysym::alt, 0xffea},   {0, 0}, {0, 0},
                                       {Keysym::super, 0xffec}, {0, 0}};
    for (int mod = 0; map && mod < 8; ++mod) {
        if (!(mods & (1u << mod)) || !usual[mod][0]) continue;
        const auto others = static_cast<std::uint16_t>(mods & ~(1u << mod));
        for (std::uint32_t sym : usual[mod]) {
            const xcb_keycode_t mk = keycode(sym);
            if (!mk) continue;
            modifierKeys.emplace_back(
                mod, xcb_grab_key_checked(c_, 0, root_, others, mk, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            xcb_ungrab_key(c_, mk, root_, others);
        }
    }
    xcb_flush(c_);
    xcb_generic_error_t* e = xcb_request_check(c_, core);
    const bool heldCore = e != nullptr;
    std::free(e);
    Freed<xcb_input_xi_passive_grab_device_reply_t> r{xcb_input_xi_passive_grab_device_reply(c_, xi, nullptr)};
    std::map<int, std::pair<int, int>> heldOfMod;  // modifier: keys held elsewhere, keys tried
    for (auto& [mod, cookie] : modifierKeys) {
        xcb_generic_error_t* me = xcb_request_check(c_, cookie);
        heldOfMod[mod].second++;
        if (me) heldOfMod[mod].first++;
        std::free(me);
    }
    bool modifierHeld = false;
    for (const auto& [mod, n] : heldOfMod) modifierHeld = modifierHeld || n.first == n.second;
    return heldCore || (r && r->num_modifiers > 0) || modifierHeld;
}

bool XSession::factoryKeyTaken(ActionID action) {
    const Shortcut s = action.factoryShortcut();
    const auto keysym = usKeysymOf(s.key);
    return keysym && combinationTaken(*keysym, x11::xMask(s.mods));
}

void XSession::fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
    xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? root_ : xcb_window_t(XCB_WINDOW_NONE), static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    sync();
}

void XSession::keyDown(std::uint32_t keysym) { fake(XCB_KEY_PRESS, keycode(keysym)); }
void XSession::keyUp(std::uint32_t keysym) { fake(XCB_KEY_RELEASE, keycode(keysym)); }

void XSession::chord(const std::vector<std::uint32_t>& modifiers, std::uint32_t key) {
    for (auto m : modifiers) keyDown(m);
    keyDown(key);
    keyUp(key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) keyUp(*it);
}

void XSession::tapKeycode(xcb_keycode_t k) {
    fake(XCB_KEY_PRESS, k);
    fake(XCB_KEY_RELEASE, k);
}

void XSession::pointerTo(int x, int y) { fake(XCB_MOTION_NOTIFY, 0, x, y); }

void XSession::button(int number, bool down) {
    fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(number));
}

}  // namespace mavelorn::desktop
