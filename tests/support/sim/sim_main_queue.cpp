// SPDX-License-Identifier: MIT
// Virtual-time scheduling for tests.
#include "support/sim/sim_main_queue.h"

#include <algorithm>

namespace mavelorn::sim {

void SimMainQueue::after(double seconds, std::function<void()> work) {
    queue_.emplace(std::make_pair(clock_.now_ + std::max(0.0, seconds), seq_++), std::move(work));
}

void SimMainQueue::advance(double seconds) {
    const double end = clock_.now_ + std::max(0.0, seconds);
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
        auto node = queue_.extract(queue_.begin());
        clock_.now_ = std::max(clock_.now_, node.key().first);
        node.mapped()();
    }
    clock_.now_ = end;
}

}  // namespace mavelorn::sim
