// SPDX-License-Identifier: MIT
// A throwaway xcb connection that tells whether the display answers, within a bound.
#include "backends/x11/display_probe.h"

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace mavelorn::x11 {

namespace {

struct Answer {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    int failure = 0;
};

}  // namespace

bool probeDisplay(std::string* error, const std::string& display, double timeoutSeconds) {
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    if (!name || !*name) {
        if (error) *error = "no display given (DISPLAY is not set)";
        return false;
    }
    const std::string d = name;
    // xcb_connect waits for the server's greeting without a bound, so it waits on a thread of its
    // own; one that never returns is left behind for the exit that follows.
    auto answer = std::make_shared<Answer>();
    std::thread([answer, d] {
        xcb_connection_t* c = xcb_connect(d.c_str(), nullptr);
        const int failure = xcb_connection_has_error(c);
        xcb_disconnect(c);
        const std::lock_guard<std::mutex> lock(answer->mutex);
        answer->failure = failure;
        answer->done = true;
        answer->answered.notify_one();
    }).detach();

    std::unique_lock<std::mutex> lock(answer->mutex);
    const auto bound = std::chrono::duration<double>(timeoutSeconds);
    if (!answer->answered.wait_for(lock, bound, [&] { return answer->done; })) {
        if (error) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
            *error = "display " + d + " does not answer (waited " + seconds + " s)";
        }
        return false;
    }
    const int failure = answer->failure;
    if (failure == 0) return true;
    if (error) {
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
