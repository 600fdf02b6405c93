// SPDX-License-Identifier: MIT
// The benchmarks' measuring X client: a connection of its own that timestamps what it sees
// (geometry changes of a window, a tray icon being embedded) and gives XTEST key input.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavelorn::bench {

using Clock = std::chrono::steady_clock;
// Milliseconds from a to b.
inline double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

class Watch {
public:
    // Connects to $DISPLAY; null when that fails.
    static std::optional<Watch> open();
    Watch(Watch&& o) noexcept;
    Watch& operator=(Watch&&) = delete;
    Watch(const Watch&) = delete;
    ~Watch();

    xcb_connection_t* raw() const { return c_; }
    xcb_window_t root() const { return root_; }
    xcb_keycode_t keycode(std::uint32_t keysym);
    void sync();

    // Presses and lets go of a key at once (no wait); the modifiers are the caller's.
    void tap(xcb_keycode_t key);

    // Geometry changes of one client window as a separate client sees them: ConfigureNotify,
    // the real ones (size) and the window manager's synthetic ones (root position).
    struct Changes {
        int count = 0;
        double firstMs = 0, lastMs = 0;  // after the start given to collect()
    };
    void watchGeometry(xcb_window_t window);
    // Throws away what came so far and notes the window's current geometry.
    void resetGeometry();
    // Waits at most firstBound ms for a change, then until quietMs pass without another.
    Changes collect(Clock::time_point start, double firstBound, double quietMs);

    // A plain window of this client that takes focus and reports key presses; shown at once.
    xcb_window_t makeProbeWindow();
    // Whether the key press made just now reached the probe window (so nobody grabbed it).
    bool probeSawKey(xcb_keycode_t key);

    // Tray embedding: top-level windows made from now on are watched; embedded() gives the
    // moment one of them was reparented away from the root and shown there.
    void watchNewWindows();
    // Ends that, and throws away what came: a client that leaves its events unread while
    // thousands of windows come makes the X server spin on its full buffer.
    void stopWatchingNewWindows();
    std::optional<Clock::time_point> embedded();

    // Windows kept from the window manager (the program's overlay among them) mapped on the root,
    // with watchNewWindows: the milliseconds from start until one is mapped, absent when none is
    // within bound ms; whether none is mapped any more within bound ms.
    std::optional<double> waitOverrideMapped(Clock::time_point start, double boundMs);
    bool waitOverrideUnmapped(double boundMs);

private:
    Watch() = default;
    void handle(xcb_generic_event_t* ev, Clock::time_point at);
    bool waitReadable(double ms);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_key_symbols_t* syms_ = nullptr;

    xcb_window_t watched_ = XCB_WINDOW_NONE;
    int w_ = 0, h_ = 0, x_ = 0, y_ = 0;
    Changes changes_;
    Clock::time_point start_;

    xcb_window_t probe_ = XCB_WINDOW_NONE;
    std::set<xcb_keycode_t> probeKeys_;

    std::set<xcb_window_t> fresh_, reparented_, mapped_;
    std::optional<Clock::time_point> embedded_;
    std::set<xcb_window_t> overrideMapped_;
    std::optional<Clock::time_point> overrideMappedAt_;
    // Reads what came within ms; false once the time is up.
    bool pumpFor(double ms);
};

}  // namespace mavelorn::bench
