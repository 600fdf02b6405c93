// SPDX-License-Identifier: MIT
// What the backend knows about a client window from its properties, read in one batch.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/x11/connection.h"
#include "backends/x11/props.h"
#include "seams/windows.h"

namespace mavelorn::x11 {

namespace Facts {
inline constexpr unsigned identity = 1;  // pid and WM_CLASS
inline constexpr unsigned kind = 2;      // window type, transient-for, state
inline constexpr unsigned place = 4;     // desktop, frame extents, opacity, map state
inline constexpr unsigned title = 8;
inline constexpr unsigned struts = 16;  // _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT
inline constexpr unsigned hints = 32;   // WM_NORMAL_HINTS
}  // namespace Facts

// WM_NORMAL_HINTS in client terms, as far as they are given and sensible; zero where not.
struct ClientHints {
    int minW = 0, minH = 0;    // PMinSize, else the base size
    int maxW = 0, maxH = 0;    // PMaxSize
    int baseW = 0, baseH = 0;  // PBaseSize, else the minimum size
    int incW = 0, incH = 0;    // PResizeInc
    bool hasMinimum = false;
    bool hasMaximum = false;
};

// Whether a client size the window reports is what it takes for the size asked: that size held
// to the minimum and maximum, or within one step of it where steps allow no closer size. Window
// managers round to steps in either direction, so either neighbour counts.
bool takesSize(const ClientHints& hints, int askedW, int askedH, int w, int h);

// The edges a panel reserves (_NET_WM_STRUT_PARTIAL, or the older _NET_WM_STRUT, which reserves
// the whole length of its edge), in root coordinates.
struct Strut {
    int left = 0, right = 0, top = 0, bottom = 0;
    int leftStart = 0, leftEnd = 0, rightStart = 0, rightEnd = 0;
    int topStart = 0, topEnd = 0, bottomStart = 0, bottomEnd = 0;
    friend bool operator==(const Strut&, const Strut&) = default;
};
// Absent where the window reserves nothing.
std::optional<Strut> strutFrom(const Property& partial, const Property& plain);

// What the properties of a client window say.
struct ClientFacts {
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
    ClientHints hints;
    std::optional<Strut> strut;  // with Facts::struts

    bool hasState(xcb_atom_t a) const;
};

std::vector<ClientFacts> readFacts(Connection& conn, const std::vector<xcb_window_t>& windows, unsigned what,
                                   Deadline deadline);

// Fills in the owner of windows without _NET_WM_PID from the server's record of local clients.
void ownersFromServer(Connection& conn, const std::vector<xcb_window_t>& windows, std::vector<ClientFacts>& facts,
                      Deadline timeout);

struct Framed {
    ClientFacts facts;
    std::optional<XRect> client;  // root coordinates
    std::optional<XRect> outer;   // what the user sees, root coordinates
};
// Geometry and facts (always with Facts::place) of many windows in one round trip.
std::vector<Framed> framesOf(Connection& conn, const std::vector<xcb_window_t>& windows, unsigned what, Deadline t);

// On the desktop shown now, or on all of them.
bool onCurrentDesktop(const ClientFacts& f, std::optional<std::uint32_t> current);

// The window's kind by the first type it names that the backend knows; a transient window that
// names none is a dialog.
WindowKind kindOf(const Connection& conn, const ClientFacts& f);

// The size hints in terms of the outer frame: the window manager's frame is added, the client's
// own shadow taken off.
SizeHints outerHints(const ClientHints& h, const Extents& frame, const Extents& gtk);

// The hints of a WM_NORMAL_HINTS value (18 numbers); values out of any screen's range count as
// not given.
ClientHints hintsFrom(const Property& p);

}  // namespace mavelorn::x11
