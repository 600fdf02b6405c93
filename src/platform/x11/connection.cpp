// Bounded waits are poll() on the socket with a deadline; the socket notifier drives the rest.
#include "platform/x11/connection.h"

#include <poll.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QMetaObject>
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

    // Both extensions are asked for now and answered by the round trip below, so that xcb's
    // own lookups later never block.
    xcb_prefetch_extension_data(c_, &xcb_randr_id);
    xcb_prefetch_extension_data(c_, &xcb_input_id);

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

    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_, [this] { onReadable(); });
    return true;
}

Connection::~Connection() {
    notifier_.reset();
    if (c_) xcb_disconnect(c_);
}

void Connection::flush() {
    if (c_ && !lost_) xcb_flush(c_);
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

void Connection::pump(bool readSocket) {
    if (pumping_ || lost_) return;
    pumping_ = true;
    for (;;) {
        xcb_generic_event_t* ev = readSocket ? xcb_poll_for_event(c_) : xcb_poll_for_queued_event(c_);
        if (!ev) break;
        for (auto& l : listeners_) l(*ev);
        std::free(ev);
    }
    pumping_ = false;
    if (xcb_connection_has_error(c_)) connectionLost();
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
        work();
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
