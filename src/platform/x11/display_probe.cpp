// SPDX-License-Identifier: MIT
// A throwaway xcb connection that tells whether the display answers.
#include "platform/x11/display_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace mavelorn::x11 {

bool probeDisplay(std::string* error, const std::string& display) {
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    if (!name || !*name) {
        if (error) *error = "no display given (DISPLAY is not set)";
        return false;
    }
    xcb_connection_t* c = xcb_connect(name, nullptr);
    const int failure = xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (failure == 0) return true;
    if (error) {
        const std::string d = name;
        if (failure == XCB_CONN_CLOSED_PARSE_ERR)
            *error = "\"" + d + "\" is not a display name";
        else if (failure == XCB_CONN_CLOSED_INVALID_SCREEN)
            *error = "display " + d + " has no such screen";
        else
            *error = "display " + d + " cannot be reached or refused the connection";
    }
    return false;
}

}  // namespace mavelorn::x11
