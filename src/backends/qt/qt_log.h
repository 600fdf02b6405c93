// SPDX-License-Identifier: MIT
// The debug messages as Qt logging categories "mavelorn.<name>", off by default.
#pragma once

namespace mavelorn::qt {

// Routes the program's debug messages to Qt's logging; QT_LOGGING_RULES="mavelorn.x11.debug=true"
// (or "mavelorn.*.debug=true") turns categories on.
void installLogSink();

}  // namespace mavelorn::qt
