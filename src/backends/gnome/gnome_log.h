// SPDX-License-Identifier: MIT
// The GNOME backend's debug messages (category "mavelorn.gnome"), formatted only when it is on.
#pragma once

#include <string>

#include "base/log.h"

namespace mavelorn::gnome {

// text() gives the message; it is not called while the category is off.
template <typename F>
void debug(F&& text) {
    if (log::enabled(log::Category::gnome)) log::write(log::Category::gnome, std::string(text()));
}

}  // namespace mavelorn::gnome
