// SPDX-License-Identifier: MIT
// Simulated main queue on a virtual clock: work runs only when a test advances time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "seams/main_queue.h"

namespace mavelorn::sim {

class SimClock : public Clock {
public:
    double now() override { return now_; }
    void set(double t) { now_ = t; }

private:
    friend class SimMainQueue;
    double now_ = 1'800'000'000;  // a fixed, realistic moment
};

class SimMainQueue : public MainQueue {
public:
    explicit SimMainQueue(SimClock& clock) : clock_(clock) {}

    void after(double seconds, std::function<void()> work) override;

    // Moves the clock forward, running due work in time order (ties in order of scheduling),
    // work scheduled by work included when it falls due within the same span.
    void advance(double seconds);
    // Runs work that is due now without moving the clock.
    void runDue() { advance(0); }
    std::size_t pending() const { return queue_.size(); }

private:
    SimClock& clock_;
    std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> queue_;
    std::uint64_t seq_ = 0;
};

}  // namespace mavelorn::sim
