// SPDX-License-Identifier: MIT
// What the backend knows about a client window from its properties, read in one batch.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/x11/connection.h"
#include "backends/x11/props.h"
#include "seams/accessibility.h"

namespace mavelorn::x11 {

namespace Facts {
inline constexpr unsigned identity = 1;  // pid and WM_CLASS
inline constexpr unsigned kind = 2;      // window type, transient-for, state
inline constexpr unsigned place = 4;     // desktop, frame extents, opacity, map state
inline constexpr unsigned title = 8;
inline constexpr unsigned struts = 16;  // only read, so that later reads find them kept
}  // namespace Facts

struct WindowFacts {
    bool exists = false;  // answered: false for a window that is gone or a server that is silent
    bool gone = false;    // the server says there is no such window
    std::optional<Pid> pid;
    std::optional<std::string> wmClass;     // the class part of WM_CLASS
    std::optional<std::string> wmInstance;  // its instance part
    std::vector<xcb_atom_t> types;
    bool transient = false;
    std::vector<xcb_atom_t> states;
    std::optional<std::uint32_t> desktop;
    Extents frame, gtk;
    std::optional<double> opacity;
    bool viewable = false;
    std::string title;

    bool hasState(xcb_atom_t a) const;
};

std::vector<WindowFacts> readFacts(Connection& conn, const std::vector<xcb_window_t>& windows, unsigned what,
                                   Deadline deadline);

// Fills in the owner of windows without _NET_WM_PID from the server's record of local clients.
void ownersFromServer(Connection& conn, const std::vector<xcb_window_t>& windows, std::vector<WindowFacts>& facts,
                      Deadline timeout);

struct Framed {
    WindowFacts facts;
    std::optional<XRect> client;  // root coordinates
    std::optional<XRect> outer;   // what the user sees, root coordinates
};
// Geometry and facts (always with Facts::place) of many windows in one round trip.
std::vector<Framed> framesOf(Connection& conn, const std::vector<xcb_window_t>& windows, unsigned what, Deadline t);

// On the desktop shown now, or on all of them.
bool onCurrentDesktop(const WindowFacts& f, std::optional<std::uint32_t> current);

// The window's kind by the first type it names that the backend knows.
enum class WindowKind { normal, dialog, utility, menu, splash, dock, desktop, notification };
WindowKind kindOf(const Connection& conn, const WindowFacts& f);

// A top-level window of an application as opposed to the desktop or a panel.
inline bool isApplicationWindow(WindowKind k) { return k != WindowKind::dock && k != WindowKind::desktop; }

}  // namespace mavelorn::x11
