// SPDX-License-Identifier: MIT
// The owner and title of one X window, asked on a connection that lives for the question alone.
#include "backends/x11/named_window.h"

#include <limits>

#include "backends/x11/connection.h"
#include "backends/x11/display_probe.h"
#include "backends/x11/window_facts.h"

namespace mavelorn::x11 {

std::optional<NamedWindow> nameWindow(std::uint64_t id, const std::string& display, double timeout) {
    if (id == 0 || id > std::numeric_limits<xcb_window_t>::max()) return std::nullopt;
    // The probe is bounded; xcb's own connect would wait for a stopped server for ever.
    if (!probeDisplay(nullptr, display, timeout)) return std::nullopt;
    auto conn = Connection::open(display, nullptr);
    if (!conn) return std::nullopt;
    conn->defaultTimeout = timeout;
    const auto facts =
        readFacts(*conn, {static_cast<xcb_window_t>(id)}, Facts::identity | Facts::title, Deadline(timeout));
    if (facts.empty() || !facts[0].exists || !facts[0].pid) return std::nullopt;
    return NamedWindow{*facts[0].pid, facts[0].title, facts[0].wmClass.value_or("")};
}

}  // namespace mavelorn::x11
