// SPDX-License-Identifier: MIT
// The virtual clock and main queue that every behaviour test leans on.
#include <gtest/gtest.h>

#include <vector>

#include "support/sim/sim_main_queue.h"

namespace mavelorn::sim {
namespace {

TEST(SimMainQueue, RunsDueWorkInTimeOrderIncludingWorkScheduledByWork) {
    SimClock clock;
    SimMainQueue q(clock);
    const double t0 = clock.now();
    std::vector<std::pair<int, double>> ran;
    q.after(0.4, [&] { ran.push_back({2, clock.now() - t0}); });
    q.after(0.1, [&] {
        ran.push_back({1, clock.now() - t0});
        q.after(0.2, [&] { ran.push_back({3, clock.now() - t0}); });  // due at 0.3, inside the span
        q.after(5, [&] { ran.push_back({9, clock.now() - t0}); });    // beyond it
    });
    q.after(0.4, [&] { ran.push_back({4, clock.now() - t0}); });  // same time: scheduling order
    q.advance(1.0);
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[0].first, 1);
    EXPECT_NEAR(ran[0].second, 0.1, 1e-6);
    EXPECT_EQ(ran[1].first, 3);
    EXPECT_NEAR(ran[1].second, 0.3, 1e-6);
    EXPECT_EQ(ran[2].first, 2);
    EXPECT_EQ(ran[3].first, 4);
    EXPECT_NEAR(clock.now() - t0, 1.0, 1e-6);
    EXPECT_EQ(q.pending(), 1u);
}

TEST(SimMainQueue, NothingRunsBeforeItsTime) {
    SimClock clock;
    SimMainQueue q(clock);
    int runs = 0;
    q.after(0.03, [&] { ++runs; });
    q.advance(0.029);
    EXPECT_EQ(runs, 0);
    q.advance(0.001);
    EXPECT_EQ(runs, 1);
    q.async([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    q.runDue();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace mavelorn::sim
