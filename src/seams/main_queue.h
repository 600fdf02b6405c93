// SPDX-License-Identifier: MIT
// Seam: deferred work on the main thread, and the clock.
#pragma once

#include <functional>

namespace mavelorn {

class MainQueue {
public:
    virtual ~MainQueue() = default;
    // Runs work once on the main thread, no earlier than seconds from now.
    virtual void after(double seconds, std::function<void()> work) = 0;
    void async(std::function<void()> work) { after(0, std::move(work)); }
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1 January 1970.
    virtual double now() = 0;
};

}  // namespace mavelorn
