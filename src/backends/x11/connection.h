// SPDX-License-Identifier: MIT
// The backend's own xcb connection: bounded replies, the event pump and top-level delivery.
#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/x11/atoms.h"

namespace mavelorn::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename R>
using Reply = std::unique_ptr<R, FreeDeleter>;

// One bound shared by the requests of an operation: made from seconds, it counts down.
class Deadline {
public:
    Deadline(double seconds);  // NOLINT: a number of seconds is a deadline from now
    double left() const;

private:
    std::chrono::steady_clock::time_point at_;
};

// A property value as a reply gave it, kept while no PropertyNotify says otherwise.
struct CachedProperty {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    std::vector<std::uint32_t> longs;
    std::string bytes;
    bool complete = true;  // nothing was left out of the reply
};

// A window's place in root coordinates (border included) and whether it is viewable.
struct CachedGeometry {
    int x = 0, y = 0, w = 0, h = 0;
    bool viewable = false;
};

class Connection {
public:
    // Connects to display (or $DISPLAY when empty); null and a readable reason on failure.
    static std::unique_ptr<Connection> open(const std::string& display, std::string* error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* raw() const { return c_; }
    xcb_window_t root() const { return root_; }
    const xcb_screen_t* screen() const { return screen_; }
    xcb_atom_t atom(Atom a) const { return atoms_[static_cast<std::size_t>(a)]; }
    bool lost() const { return lost_; }
    // The server took no requests within the bound last time it was asked to.
    bool stalled() const { return stalled_; }
    // How often a reply had to be waited for (a round trip to the server), for benchmarks.
    std::uint64_t roundTrips() const { return roundTrips_; }

    // Bound of a blocking request when the caller names none.
    double defaultTimeout = 1.0;

    // Waits at most timeout seconds for the reply of a request; null on an X error, on the
    // time-out (the late reply is discarded) and on a dead connection.
    template <typename R>
    Reply<R> reply(unsigned int sequence, const Deadline& deadline, std::uint8_t* errorCode = nullptr) {
        return Reply<R>(static_cast<R*>(awaitReply(sequence, deadline.left(), errorCode)));
    }
    // For a checked request without reply: 0 when it succeeded, the X error code otherwise;
    // absent when no answer came within the bound.
    std::optional<std::uint8_t> check(xcb_void_cookie_t cookie, double timeout);
    // The same for many requests, with one round trip.
    std::vector<std::optional<std::uint8_t>> checkAll(const std::vector<xcb_void_cookie_t>& cookies, double timeout);
    // One round trip: everything sent before has been answered (within the bound).
    bool sync(double timeout);
    // Sends what is queued, once the server reads (within sendBound): a server that stops
    // reading is treated like one that stops answering, and what is queued waits for it.
    void flush();
    // Longest wait for the server to take what is sent; after one wait in vain, none until it
    // reads again.
    double sendBound = 0.25;

    // Answers kept from events. They are served only while handlers delivered from the event
    // loop run (trusted()): everything the server sent before the event that started the
    // handler has been read by then, so an entry no event has cleared still holds. Other
    // callers (a command from the socket, right after another client changed something) catch
    // up first.
    bool trusted() const { return delivering_ > 0 || caughtUp_ > 0; }
    // While one lives, a caller outside the handlers is served kept answers too: made there, it
    // catches up with the server first (one round trip), after which everything the server sent
    // before has been read. Each call of a seam holds one.
    class Fresh {
    public:
        Fresh(Connection& conn, double timeout);
        ~Fresh();
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;
        // False when the server did not answer (or take the request) in time: a call then gives
        // its absent answer at once rather than wait for each of its reads in turn.
        explicit operator bool() const { return answered_; }

    private:
        Connection& conn_;
        bool counted_ = false;
        bool answered_ = true;
    };
    // Property changes and destruction of a window are selected, by the request of this
    // sequence; replies to later requests may be kept.
    void watched(xcb_window_t window, unsigned int sequence);
    // Nothing is kept of a window any more (its watch failed: it was gone already).
    void forget(xcb_window_t window);
    // Geometry changes of the window (StructureNotify) are selected as well.
    void geometryWatched(xcb_window_t window) { geometryWatched_.insert(window); }
    bool cacheable(xcb_window_t window, unsigned int sequence) const;
    bool isWatched(xcb_window_t window) const { return watchedSince_.count(window) != 0; }
    const CachedProperty* cachedProperty(xcb_window_t window, xcb_atom_t property) const;
    void keepProperty(xcb_window_t window, xcb_atom_t property, unsigned int sequence, CachedProperty value);
    const CachedGeometry* cachedGeometry(xcb_window_t window) const;
    void keepGeometry(xcb_window_t window, unsigned int sequence, const CachedGeometry& value);
    // The process that made a window, as the server knows it (for windows that do not say);
    // kept until the window is destroyed.
    std::unordered_map<xcb_window_t, std::optional<std::uint32_t>>& owners() { return owners_; }
    // How many entries are kept about windows, for tests of what stays once windows went.
    std::size_t keptEntries() const {
        return properties_.size() + geometry_.size() + owners_.size() + watchedSince_.size() + geometryWatched_.size() +
               topLevels_.size();
    }
    // Top-level windows report their changes (SubstructureNotify on the root) from this request on.
    void topLevelsWatched(unsigned int sequence) { topLevelsSince_ = sequence; }
    // The root's children bottom first, as a QueryTree asked by this request gave them; kept
    // until a child comes, goes or is restacked.
    const std::vector<xcb_window_t>* cachedRootChildren() const;
    void keepRootChildren(unsigned int sequence, std::vector<xcb_window_t> children);

    // Bookkeeping listeners see every event while the pump runs; they never call out to
    // the seams' users, so they are safe inside any blocking wait.
    using Listener = std::function<void(const xcb_generic_event_t&)>;
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    // Work for the seams' users (handlers, notices) runs only from the event loop, in order.
    void post(std::function<void()> delivery);

    // Processes the events already read (and those on the socket when readSocket); never
    // nested, so a wait inside a listener does not re-enter the pump. How many it processed.
    std::size_t pump(bool readSocket);
    // Pumps until done() holds or timeout seconds passed; false on the time-out.
    bool waitUntil(const std::function<bool()>& done, double timeout);

    // What happens when the server goes away; by default a message on stderr and exit(1).
    void setLossHandler(std::function<void()> handler) { lossHandler_ = std::move(handler); }

    struct Extension {
        bool present = false;
        std::uint8_t opcode = 0;
        std::uint8_t firstEvent = 0;
    };
    Extension randr, xinput, res, xkb;

private:
    Connection() = default;
    bool setUp(std::string* error);
    void* awaitReply(unsigned int sequence, double timeout, std::uint8_t* errorCode);
    bool pollFd(double seconds);
    // Whether the server takes writes now (or within seconds); xcb's own writes block otherwise.
    bool writable(double seconds);
    void onReadable();
    void scheduleDelivery();
    void deliverPending();
    void connectionLost();

    void forgetFromEvent(const xcb_generic_event_t& ev);
    void forgetGeometryWithin(int x, int y, int w, int h);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    int delivering_ = 0;
    int caughtUp_ = 0;
    std::optional<std::vector<xcb_window_t>> rootChildren_;
    std::unordered_map<xcb_window_t, unsigned int> watchedSince_;
    std::set<xcb_window_t> geometryWatched_;
    std::optional<unsigned int> topLevelsSince_;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, CachedProperty> properties_;
    std::unordered_map<xcb_window_t, CachedGeometry> geometry_;
    std::unordered_map<xcb_window_t, std::optional<std::uint32_t>> owners_;
    // Where each top-level window was last reported, so that a frame's move clears only the
    // clients inside it.
    std::unordered_map<xcb_window_t, std::array<int, 4>> topLevels_;
    const xcb_screen_t* screen_ = nullptr;
    int fd_ = -1;
    std::vector<xcb_atom_t> atoms_;
    std::vector<Listener> listeners_;
    std::deque<std::function<void()>> pending_;
    bool pumping_ = false;
    bool deliveryScheduled_ = false;
    bool lost_ = false;
    bool stalled_ = false;  // the server did not read within the bound last time
    std::uint64_t roundTrips_ = 0;
    std::function<void()> lossHandler_;
    std::string displayName_;
    QObject context_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace mavelorn::x11
