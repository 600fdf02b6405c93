// SPDX-License-Identifier: MIT
// Single-shot timers only: nothing repeats, and work queued from another thread hops over first.
#include "backends/qt/qt_main_queue.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <climits>
#include <cmath>

namespace mavelorn::qt {

QtMainQueue::QtMainQueue() : context_(std::make_unique<QObject>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::after(double seconds, std::function<void()> work) {
    if (!work) return;
    if (!(seconds > 0)) seconds = 0;  // also NaN
    // Rounded up, so the work never runs before its time.
    const double ms = std::ceil(seconds * 1000.0);
    const int delay = ms >= double(INT_MAX) ? INT_MAX : static_cast<int>(ms);
    QObject* context = context_.get();
    auto start = [context, delay, work = std::move(work)]() mutable {
        QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(work));
    };
    if (QThread::currentThread() == context->thread())
        start();
    else
        QMetaObject::invokeMethod(context, std::move(start), Qt::QueuedConnection);
}

double SystemClock::now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace mavelorn::qt
