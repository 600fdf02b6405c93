// SPDX-License-Identifier: MIT
// Bounded waits are poll() on the socket with a deadline; the socket notifier drives the rest.
#include "backends/x11/connection.h"

#include <poll.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>
#include "backends/x11/xcb_xkb.h"
#include "base/log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mavelorn::x11 {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsUntil(SteadyClock::time_point deadline) {
    return std::chrono::duration<double>(deadline - SteadyClock::now()).count();
}

SteadyClock::time_point deadlineAfter(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    if (seconds > 3600) seconds = 3600;
    return SteadyClock::now() +
           std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// Sequence numbers wrap: b comes after a when the distance forward is less than half the range.
bool after(unsigned int b, unsigned int a) { return static_cast<int>(b - a) > 0; }

}  // namespace

Deadline::Deadline(double seconds) : at_(deadlineAfter(seconds)) {}

double Deadline::left() const {
    const double s = secondsUntil(at_);
    return s > 0 ? s : 0;
}

std::unique_ptr<Connection> Connection::open(const std::string& display, std::string* error) {
    std::unique_ptr<Connection> conn(new Connection());
    conn->displayName_ = display;
    if (conn->displayName_.empty()) {
        const char* env = std::getenv("DISPLAY");
        conn->displayName_ = env ? env : "";
    }
    if (!conn->setUp(error)) return nullptr;
    return conn;
}

bool Connection::setUp(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (displayName_.empty()) return fail("no X display is set (DISPLAY is empty)");
    int screenNumber = 0;
    c_ = xcb_connect(displayName_.c_str(), &screenNumber);
    if (!c_ || xcb_connection_has_error(c_)) return fail("cannot connect to the X display " + displayName_);
    fd_ = xcb_get_file_descriptor(c_);

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; it.rem && i < screenNumber; ++i) xcb_screen_next(&it);
    if (!it.rem) return fail("the X display " + displayName_ + " has no screen " + std::to_string(screenNumber));
    screen_ = it.data;
    root_ = screen_->root;

    // The extensions are asked for now and answered by the round trip below, so that xcb's
    // own lookups later never block.
    xcb_prefetch_extension_data(c_, &xcb_randr_id);
    xcb_prefetch_extension_data(c_, &xcb_input_id);
    xcb_prefetch_extension_data(c_, &xcb_res_id);
    xcb_prefetch_extension_data(c_, &xcb_xkb_id);

    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : atomNames)
        cookies.push_back(xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    atoms_.assign(atomNames.size(), XCB_ATOM_NONE);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        auto r = reply<xcb_intern_atom_reply_t>(cookies[i].sequence, defaultTimeout);
        if (!r) return fail("the X display " + displayName_ + " does not answer");
        atoms_[i] = r->atom;
    }
    if (!sync(defaultTimeout)) return fail("the X display " + displayName_ + " does not answer");
    if (const auto* e = xcb_get_extension_data(c_, &xcb_randr_id); e && e->present)
        randr = {true, e->major_opcode, e->first_event};
    if (const auto* e = xcb_get_extension_data(c_, &xcb_input_id); e && e->present)
        xinput = {true, e->major_opcode, e->first_event};
    if (const auto* e = xcb_get_extension_data(c_, &xcb_res_id); e && e->present)
        res = {true, e->major_opcode, e->first_event};
    if (const auto* e = xcb_get_extension_data(c_, &xcb_xkb_id); e && e->present)
        xkb = {true, e->major_opcode, e->first_event};

    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_, [this] { onReadable(); });
    // xcb reads what the server sent whenever it writes a request, into its queue: the socket is
    // empty then and would not wake the loop for those events. They are handled before it sleeps.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context_, [this] { pump(false); });
    return true;
}

Connection::~Connection() {
    notifier_.reset();
    if (c_) xcb_disconnect(c_);
}

bool Connection::writable(double seconds) {
    // The socket counts as writable while three quarters of its buffer are free, far more than
    // the requests xcb holds back, so that its flush then never blocks.
    pollfd p{fd_, POLLOUT, 0};
    const int ms = stalled_ ? 0 : static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
    for (;;) {
        const int n = ::poll(&p, 1, ms);
        if (n < 0 && errno == EINTR) continue;
        const bool ok = n > 0 && (p.revents & POLLOUT);
        if (ok == stalled_) {
            stalled_ = !ok;
            if (stalled_) log::write(log::Category::x11, "the X server takes no requests; they wait");
        }
        return ok;
    }
}

void Connection::flush() {
    if (c_ && !lost_ && writable(sendBound)) xcb_flush(c_);
}

bool Connection::pollFd(double seconds) {
    if (seconds < 0) seconds = 0;
    pollfd p{fd_, POLLIN, 0};
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    for (;;) {
        const int n = ::poll(&p, 1, ms);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

void* Connection::awaitReply(unsigned int sequence, double timeout, std::uint8_t* errorCode) {
    if (errorCode) *errorCode = 0;
    if (lost_) return nullptr;
    // A request the server does not take gets no answer.
    if (!writable(std::min(timeout, sendBound))) {
        xcb_discard_reply(c_, sequence);
        return nullptr;
    }
    xcb_flush(c_);
    const auto deadline = deadlineAfter(timeout);
    void* result = nullptr;
    bool waited = false;
    for (;;) {
        void* r = nullptr;
        xcb_generic_error_t* e = nullptr;
        if (xcb_poll_for_reply(c_, sequence, &r, &e)) {
            if (e && errorCode) *errorCode = e->error_code;
            std::free(e);
            result = r;
            break;
        }
        if (xcb_connection_has_error(c_)) break;
        const double left = secondsUntil(deadline);
        if (left <= 0) {
            xcb_discard_reply(c_, sequence);
            break;
        }
        if (!waited) ++roundTrips_;
        waited = true;
        pollFd(left);
    }
    if (xcb_connection_has_error(c_)) {
        std::free(result);
        connectionLost();
        return nullptr;
    }
    // The wait may have read events off the socket, which the notifier will not report again.
    scheduleDelivery();
    return result;
}

bool Connection::sync(double timeout) {
    if (lost_) return false;
    return reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus(c_).sequence, timeout) != nullptr;
}

std::optional<std::uint8_t> Connection::check(xcb_void_cookie_t cookie, double timeout) {
    return checkAll({cookie}, timeout).front();
}

std::vector<std::optional<std::uint8_t>> Connection::checkAll(const std::vector<xcb_void_cookie_t>& cookies,
                                                              double timeout) {
    std::vector<std::optional<std::uint8_t>> out(cookies.size());
    if (lost_) return out;
    // A request without reply is known to be done once a later reply has arrived.
    const bool answered = sync(timeout);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        void* r = nullptr;
        xcb_generic_error_t* e = nullptr;
        if (!answered || !xcb_poll_for_reply(c_, cookies[i].sequence, &r, &e)) {
            xcb_discard_reply(c_, cookies[i].sequence);
            continue;
        }
        std::free(r);
        out[i] = e ? e->error_code : 0;
        std::free(e);
    }
    return out;
}

void Connection::watched(xcb_window_t window, unsigned int sequence) { watchedSince_[window] = sequence; }

void Connection::forget(xcb_window_t w) {
    properties_.erase(properties_.lower_bound({w, 0u}), properties_.upper_bound({w, 0xffffffffu}));
    geometry_.erase(w);
    owners_.erase(w);
    watchedSince_.erase(w);
    geometryWatched_.erase(w);
}

Connection::Fresh::Fresh(Connection& conn, double timeout) : conn_(conn) {
    if (conn_.lost_) answered_ = false;
    if (conn_.trusted() || conn_.lost_) return;
    // A server that stopped reading is sent nothing more, so that xcb's own writes never block.
    if ((conn_.stalled_ && !conn_.writable(0)) || !conn_.sync(timeout)) {
        answered_ = false;
        return;
    }
    conn_.pump(false);
    ++conn_.caughtUp_;
    counted_ = true;
}

Connection::Fresh::~Fresh() {
    if (counted_) --conn_.caughtUp_;
}

const std::vector<xcb_window_t>* Connection::cachedRootChildren() const {
    return rootChildren_ ? &*rootChildren_ : nullptr;
}

void Connection::keepRootChildren(unsigned int sequence, std::vector<xcb_window_t> children) {
    if (!topLevelsSince_ || !after(sequence, *topLevelsSince_)) return;
    rootChildren_ = std::move(children);
}

bool Connection::cacheable(xcb_window_t window, unsigned int sequence) const {
    auto it = watchedSince_.find(window);
    return it != watchedSince_.end() && after(sequence, it->second);
}

const CachedProperty* Connection::cachedProperty(xcb_window_t window, xcb_atom_t property) const {
    auto it = properties_.find({window, property});
    return it == properties_.end() ? nullptr : &it->second;
}

void Connection::keepProperty(xcb_window_t window, xcb_atom_t property, unsigned int sequence, CachedProperty value) {
    if (!cacheable(window, sequence)) return;
    properties_[{window, property}] = std::move(value);
}

const CachedGeometry* Connection::cachedGeometry(xcb_window_t window) const {
    auto it = geometry_.find(window);
    return it == geometry_.end() ? nullptr : &it->second;
}

void Connection::keepGeometry(xcb_window_t window, unsigned int sequence, const CachedGeometry& value) {
    if (!cacheable(window, sequence) || !geometryWatched_.count(window) || !topLevelsSince_ ||
        !after(sequence, *topLevelsSince_))
        return;
    geometry_[window] = value;
}

void Connection::forgetGeometryWithin(int x, int y, int w, int h) {
    std::erase_if(geometry_, [&](const auto& entry) {
        const CachedGeometry& g = entry.second;
        return g.x < x + w && x < g.x + g.w && g.y < y + h && y < g.y + g.h;
    });
}

void Connection::forgetFromEvent(const xcb_generic_event_t& ev) {
    // A top-level window (a frame, or a client without one) carries its clients along: those
    // inside where it was and where it is now lose their kept place.
    auto topLevelChanged = [&](xcb_window_t w, std::optional<std::array<int, 4>> now) {
        auto it = topLevels_.find(w);
        if (it != topLevels_.end() && now && it->second == *now) return;  // restacked only
        if (it == topLevels_.end()) {
            geometry_.clear();
        } else {
            const auto& r = it->second;
            forgetGeometryWithin(r[0], r[1], r[2], r[3]);
        }
        if (now) {
            forgetGeometryWithin((*now)[0], (*now)[1], (*now)[2], (*now)[3]);
            topLevels_[w] = *now;
        }
    };
    // The root's children change order when one comes, goes or is restacked; a move alone
    // keeps the window just below it.
    auto restacked = [&](xcb_window_t w, xcb_window_t below) {
        if (!rootChildren_) return;
        const auto& c = *rootChildren_;
        const auto it = std::find(c.begin(), c.end(), w);
        if (it == c.end() || (it == c.begin() ? xcb_window_t(XCB_WINDOW_NONE) : *(it - 1)) != below)
            rootChildren_.reset();
    };
    switch (ev.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(ev);
            properties_.erase({e.window, e.atom});
            break;
        }
        case XCB_CIRCULATE_NOTIFY:
            if (reinterpret_cast<const xcb_circulate_notify_event_t&>(ev).event == root_) rootChildren_.reset();
            break;
        case XCB_DESTROY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(ev);
            forget(e.window);
            if (topLevels_.erase(e.window)) rootChildren_.reset();
            break;
        }
        case XCB_CREATE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(ev);
            if (e.parent == root_) {
                topLevels_[e.window] = {e.x, e.y, e.width + 2 * e.border_width, e.height + 2 * e.border_width};
                rootChildren_.reset();
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(ev);
            geometry_.erase(e.window);
            if (e.window == root_)
                geometry_.clear();  // the screen itself changed
            else if (e.event == root_ && !(ev.response_type & 0x80)) {
                restacked(e.window, e.above_sibling);
                topLevelChanged(e.window, std::array<int, 4>{e.x, e.y, e.width + 2 * e.border_width,
                                                             e.height + 2 * e.border_width});
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(ev);
            geometry_.erase(e.window);
            if (e.event == root_) {
                topLevelChanged(e.window, std::nullopt);
                topLevels_.erase(e.window);
                rootChildren_.reset();
            }
            break;
        }
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY: {
            // Both events start with the same fields: event, then window.
            const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(ev);
            geometry_.erase(e.window);
            if (e.event == root_) topLevelChanged(e.window, std::nullopt);
            break;
        }
        default:
            break;
    }
}

std::size_t Connection::pump(bool readSocket) {
    if (pumping_ || lost_) return 0;
    pumping_ = true;
    std::size_t n = 0;
    for (;; ++n) {
        xcb_generic_event_t* ev = readSocket ? xcb_poll_for_event(c_) : xcb_poll_for_queued_event(c_);
        if (!ev) break;
        forgetFromEvent(*ev);
        for (auto& l : listeners_) l(*ev);
        std::free(ev);
    }
    pumping_ = false;
    if (xcb_connection_has_error(c_)) connectionLost();
    return n;
}

bool Connection::waitUntil(const std::function<bool()>& done, double timeout) {
    const auto deadline = deadlineAfter(timeout);
    for (;;) {
        flush();
        pump(true);
        if (done()) {
            scheduleDelivery();
            return true;
        }
        if (lost_) return false;
        const double left = secondsUntil(deadline);
        if (left <= 0) {
            scheduleDelivery();
            return false;
        }
        // The replies done() waited for may have brought events along, read off the socket
        // already: the socket would not wake the wait for them.
        if (pump(false) > 0) continue;
        pollFd(left);
    }
}

void Connection::post(std::function<void()> delivery) {
    pending_.push_back(std::move(delivery));
    scheduleDelivery();
}

void Connection::scheduleDelivery() {
    if (deliveryScheduled_ || lost_) return;
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            deliveryScheduled_ = false;
            onReadable();
        },
        Qt::QueuedConnection);
}

void Connection::onReadable() {
    pump(true);
    deliverPending();
}

void Connection::deliverPending() {
    // One at a time: a handler that runs a nested event loop continues with the next item.
    while (!pending_.empty() && !lost_) {
        auto work = std::move(pending_.front());
        pending_.pop_front();
        ++delivering_;
        work();
        --delivering_;
    }
}

void Connection::connectionLost() {
    if (lost_) return;
    lost_ = true;
    pending_.clear();
    if (notifier_) notifier_->setEnabled(false);
    if (lossHandler_) {
        lossHandler_();
        return;
    }
    std::fprintf(stderr, "mavelorn: lost the connection to the X server %s; quitting\n", displayName_.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace mavelorn::x11
