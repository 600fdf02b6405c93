// SPDX-License-Identifier: MIT
// The windows seam over the managed client windows: facts from their properties, frames through
// the window manager, in root coordinates (the desktop's).
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/window_facts.h"
#include "seams/windows.h"

namespace mavelorn::x11 {

class X11Windows : public Windows {
public:
    X11Windows(Connection& conn, ClientTracker& tracker);

    std::optional<WindowFacts> facts(WindowId window) override;
    std::optional<Rect> frame(WindowId window) override;
    std::optional<WindowId> focused() override;
    std::optional<WindowId> at(Point p) override { return at(p, 0); }
    // The same with every frame grown by reach on each side: where a press a little outside a
    // frame (on a border the window manager or the program draws beyond it) finds its window.
    std::optional<WindowId> at(Point p, int reach);
    // Reads the windows a few at a time, front to back, only as far as visit goes.
    bool frontToBack(const std::function<bool(const WindowFacts&)>& visit) override;
    std::vector<WindowId> windowsOf(Pid pid) override;
    // A client in the client list, or the frame the window manager put around one.
    std::optional<WindowId> byUserId(std::uint64_t id) override;
    // The client's X id.
    std::optional<std::uint64_t> userId(WindowId window) override {
        if (const auto w = tracker_.windowOf(window)) return *w;
        return std::nullopt;
    }
    // One _NET_MOVERESIZE_WINDOW for the whole frame (a configure request where the window
    // manager does not take the message), then a bounded wait for the window to take it.
    [[nodiscard]] std::optional<Rect> setFrame(WindowId window, const Rect& frame) override;
    // The same message, sent without waiting for anything: what it needs of the window (its frame
    // extents) is known from the last placement of it, or read once.
    void requestFrame(WindowId window, const Rect& frame) override;
    bool settled(WindowId window) override { return !unsettled_.count(window); }
    // Asks the window manager as a pager does (_NET_ACTIVE_WINDOW).
    bool activate(WindowId window) override;
    void subscribe(std::function<void(const WindowNotice&)> handler) override;

    // The band of the window manager's own frame above the client, where its title bar is, in
    // root coordinates; absent for a window it draws no frame for (a self-decorating program's
    // header is its own) and for a window that is gone.
    std::optional<Rect> titleBar(WindowId window);

    // Longest wait for the window manager to carry out a new frame.
    double settleBound = 0.25;
    // A frame that has not changed for this long after the window manager's answer is settled,
    // even where it is not the one asked for (size steps, a minimum size, the window manager's own
    // limits).
    double settleQuiet = 0.05;

    // Requests for a new frame sent to the window manager so far, for tests and benchmarks.
    std::uint64_t frameRequests() const { return frameRequests_; }

private:
    WindowFacts factsOf(WindowId id, const Framed& f) const;
    bool isOwn(const ClientFacts& f) const { return f.pid == ownPid_; }
    // Takes the maximised state off and waits (bounded) until the window has left that size.
    void restore(xcb_window_t window, const Framed& now, const Deadline& bound);
    // Sends the one request for this client rectangle; its sequence.
    unsigned int request(xcb_window_t window, const XRect& client, const Extents& frame, double timeout);
    // Marco reads _GTK_FRAME_EXTENTS only when the property changes: of a window that set it
    // before it was mapped (GTK 4 does) it knows no shadow, and keeps the whole client inside the
    // screen, the shadow too, so the window never reaches the screen's edges. Appending nothing
    // to the property tells the window manager of it again without changing it; once per window.
    void showShadow(WindowId id, xcb_window_t window, const Extents& gtk);
    // The same with what the window manager supports known already: nothing is waited for.
    unsigned int send(xcb_window_t window, const XRect& client, const Extents& frame, bool moveResizeMessage);
    // Waits until the window's client geometry is the one asked for (or the nearest its size
    // hints allow), or has kept still after an answer, or the bound is over; the window as last
    // read (absent once it is gone), whether it settled, and whether any answer came.
    struct Settled {
        std::optional<Framed> last;
        bool settled = false;
        bool answered = false;
    };
    Settled settle(xcb_window_t window, unsigned int request, const XRect& asked, const ClientHints& hints,
                   const Deadline& bound);

    Connection& conn_;
    ClientTracker& tracker_;
    Pid ownPid_;
    std::vector<std::function<void(const WindowNotice&)>> handlers_;
    // Per window, the request that did not settle within its bound: it may still be under way, so
    // that the frame seen now is no reason to send nothing; and where no answer came at all, the
    // next request waits only a moment, so that a window that never answers costs the bound once.
    struct Unsettled {
        XRect asked;
        bool answered = false;
    };
    std::unordered_map<WindowId, Unsettled> unsettled_;
    // What a request for a window's frame needs of it, from its last placement.
    struct Extended {
        Extents frame, gtk;
    };
    std::unordered_map<WindowId, Extended> extents_;
    // Self-decorating windows whose shadow the window manager has been told of (shadowShown).
    std::unordered_set<WindowId> shadowShown_;
    // Whether the window manager took _NET_MOVERESIZE_WINDOW at the last look; none before one.
    std::optional<bool> moveResizeMessage_;
    std::uint64_t frameRequests_ = 0;
};

}  // namespace mavelorn::x11
