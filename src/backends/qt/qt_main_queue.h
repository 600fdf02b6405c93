// SPDX-License-Identifier: MIT
// The real main queue (Qt timers on the main thread) and the system clock.
#pragma once

#include <memory>

#include "seams/main_queue.h"

class QObject;

namespace mavelorn::qt {

class QtMainQueue : public MainQueue {
public:
    // Made on the main thread, after the application object.
    QtMainQueue();
    ~QtMainQueue() override;
    // Safe to call from any thread; the work always runs on the main thread.
    void after(double seconds, std::function<void()> work) override;

private:
    std::unique_ptr<QObject> context_;
};

class SystemClock : public Clock {
public:
    double now() override;
};

}  // namespace mavelorn::qt
