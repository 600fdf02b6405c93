// SPDX-License-Identifier: MIT
// The KWin backend's debug messages (category "mavelorn.kwin"), formatted only when it is on.
#pragma once

#include <string>

#include "base/log.h"

namespace mavelorn::kwin {

// text() gives the message; it is not called while the category is off.
template <typename F>
void debug(F&& text) {
    if (log::enabled(log::Category::kwin)) log::write(log::Category::kwin, std::string(text()));
}

}  // namespace mavelorn::kwin
