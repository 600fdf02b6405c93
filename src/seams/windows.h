// SPDX-License-Identifier: MIT
// Seam: other programs' top-level windows by id, with their facts, and placing them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace mavelorn {

using Pid = std::int32_t;

// A backend's own name for a window: stable while the window lives, never reused for a later
// one (an X id that the server hands out again gets a new WindowId). 0 names none.
using WindowId = std::uint64_t;

// What a window is for, from _NET_WM_WINDOW_TYPE on X11 and the compositor's window type elsewhere.
enum class WindowKind { normal, dialog, utility, menu, splash, notification, dock, desktop };

// Panels, docks and the desktop are the desktop's own; every other kind is an application's.
inline bool isApplicationKind(WindowKind k) { return k != WindowKind::dock && k != WindowKind::desktop; }

// What the window asks of its size, in terms of the outer frame. A zero increment is none.
struct SizeHints {
    Size minimum;    // the smallest outer frame it takes
    Size increment;  // it grows in steps of this much (terminals keep whole cells)
    Size base;       // the outer size at zero steps
    friend bool operator==(const SizeHints&, const SizeHints&) = default;
};

struct WindowFacts {
    WindowId id = 0;
    std::optional<Pid> pid;  // absent where the window does not say
    std::string appClass;    // the class part of WM_CLASS, or the Wayland app id; may be empty
    std::string instance;    // the instance part of WM_CLASS; may be empty
    std::string title;
    WindowKind kind = WindowKind::normal;
    bool transient = false;  // it names a window it belongs to (WM_TRANSIENT_FOR)
    bool minimized = false;
    bool fullscreen = false;
    bool maximized = false;  // in both directions
    bool above = false;      // kept above the others
    bool below = false;      // kept below the others
    double opacity = 1.0;    // _NET_WM_WINDOW_OPACITY where set
    Rect frame;              // the outer frame the user sees, desktop coordinates
    SizeHints hints;
    friend bool operator==(const WindowFacts&, const WindowFacts&) = default;
};

// What happened to a window. For focused, window is the newly focused one (0: none).
struct WindowNotice {
    enum Kind { came, went, focused } kind = came;
    WindowId window = 0;
};

class Windows {
public:
    virtual ~Windows() = default;

    // The facts of a window now; absent once it is gone or when the desktop does not answer.
    virtual std::optional<WindowFacts> facts(WindowId window) = 0;
    // Only the outer frame, where a backend can give it cheaper than all the facts.
    virtual std::optional<Rect> frame(WindowId window) {
        auto f = facts(window);
        return f ? std::optional<Rect>(f->frame) : std::nullopt;
    }
    // The window with the keyboard focus; never one of this program's own.
    virtual std::optional<WindowId> focused() = 0;
    // The topmost window of the current workspace whose outer frame holds the point; absent
    // where that is a panel, the desktop or nothing.
    virtual std::optional<WindowId> at(Point p) = 0;
    // The application windows of the current workspace that are shown, front to back, this
    // program's own left out. visit is called until it returns false, so that a scan that stops
    // early costs no more than what it looked at; false when the desktop gives no list.
    virtual bool frontToBack(const std::function<bool(const WindowFacts&)>& visit) = 0;
    // The windows of a process, in no particular order.
    virtual std::vector<WindowId> windowsOf(Pid pid) = 0;
    // The window an id the user or a script gives names: an X window id (the client or the frame
    // around it) on X11 and for Xwayland windows, the desktop's own id elsewhere.
    virtual std::optional<WindowId> byUserId(std::uint64_t id) = 0;
    // The id byUserId takes for the window, as a user is shown it; absent where it has none.
    virtual std::optional<std::uint64_t> userId(WindowId window) {
        (void)window;
        return std::nullopt;
    }

    // Places the window's outer frame: one request to the window manager (a maximised window is
    // restored first), waiting a bounded time until it has taken it. Gives the frame the window
    // really has then (a window with size steps or a minimum size takes the nearest it can);
    // absent when the window is gone or the request could not be made.
    [[nodiscard]] virtual std::optional<Rect> setFrame(WindowId window, const Rect& frame) = 0;
    // Asks for the outer frame and returns at once, for steps that follow the pointer: the
    // window takes it in its own time, and a later request may overtake an earlier one. A
    // backend that cannot send without waiting sets it as setFrame does.
    virtual void requestFrame(WindowId window, const Rect& frame) { (void)setFrame(window, frame); }
    // Whether the frame the window's last setFrame gave is one it settled at, not merely the one
    // it had when the wait ran out (a busy client may take the frame a moment later).
    virtual bool settled(WindowId window) {
        (void)window;
        return true;
    }
    // Raises and focuses the window; false when it is gone.
    virtual bool activate(WindowId window) = 0;

    // Notices arrive on the main thread, for the life of the process.
    virtual void subscribe(std::function<void(const WindowNotice&)> handler) = 0;
};

}  // namespace mavelorn
