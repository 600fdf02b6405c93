// SPDX-License-Identifier: MIT
// The atoms the backend uses, interned once per connection.
#pragma once

#include <array>
#include <cstddef>

namespace mavelorn::x11 {

#define MAVELORN_X11_ATOMS(X)           \
    X(WM_STATE)                         \
    X(WM_PROTOCOLS)                     \
    X(WM_DELETE_WINDOW)                 \
    X(UTF8_STRING)                      \
    X(_XKB_RULES_NAMES)                 \
    X(_NET_SUPPORTED)                   \
    X(_NET_SUPPORTING_WM_CHECK)         \
    X(_NET_CLIENT_LIST)                 \
    X(_NET_CLIENT_LIST_STACKING)        \
    X(_NET_ACTIVE_WINDOW)               \
    X(_NET_WORKAREA)                    \
    X(_NET_CURRENT_DESKTOP)             \
    X(_NET_WM_DESKTOP)                  \
    X(_NET_WM_PID)                      \
    X(_NET_WM_NAME)                     \
    X(_NET_WM_STATE)                    \
    X(_NET_WM_STATE_HIDDEN)             \
    X(_NET_WM_STATE_FULLSCREEN)         \
    X(_NET_WM_STATE_MAXIMIZED_VERT)     \
    X(_NET_WM_STATE_MAXIMIZED_HORZ)     \
    X(_NET_WM_STATE_ABOVE)              \
    X(_NET_WM_STATE_BELOW)              \
    X(_NET_WM_STATE_SKIP_TASKBAR)       \
    X(_NET_WM_WINDOW_TYPE)              \
    X(_NET_WM_WINDOW_TYPE_NORMAL)       \
    X(_NET_WM_WINDOW_TYPE_DIALOG)       \
    X(_NET_WM_WINDOW_TYPE_UTILITY)      \
    X(_NET_WM_WINDOW_TYPE_TOOLBAR)      \
    X(_NET_WM_WINDOW_TYPE_MENU)         \
    X(_NET_WM_WINDOW_TYPE_SPLASH)       \
    X(_NET_WM_WINDOW_TYPE_DOCK)         \
    X(_NET_WM_WINDOW_TYPE_DESKTOP)      \
    X(_NET_WM_WINDOW_TYPE_NOTIFICATION) \
    X(_NET_FRAME_EXTENTS)               \
    X(_GTK_FRAME_EXTENTS)               \
    X(_NET_MOVERESIZE_WINDOW)           \
    X(_NET_WM_MOVERESIZE)               \
    X(_WINDOWMAKER_NOTICEBOARD)         \
    X(_NET_WM_STRUT)                    \
    X(_NET_WM_STRUT_PARTIAL)            \
    X(_NET_WM_WINDOW_OPACITY)

enum class Atom : std::size_t {
#define MAVELORN_X11_ATOM_ENUM(name) name,
    MAVELORN_X11_ATOMS(MAVELORN_X11_ATOM_ENUM)
#undef MAVELORN_X11_ATOM_ENUM
        count
};

inline constexpr std::array<const char*, static_cast<std::size_t>(Atom::count)> atomNames = {
#define MAVELORN_X11_ATOM_NAME(name) #name,
    MAVELORN_X11_ATOMS(MAVELORN_X11_ATOM_NAME)
#undef MAVELORN_X11_ATOM_NAME
};

}  // namespace mavelorn::x11
