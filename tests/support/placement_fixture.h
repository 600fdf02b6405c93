// SPDX-License-Identifier: MIT
// Fixture of the tests that place windows: the simulated desktop with the placement memory, the
// engine and the action runner the program makes, one set per test.
#pragma once

#include "placement/action_runner.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "placement/zone_fit.h"
#include "support/sim_fixture.h"

namespace mavelorn::test {

class PlacementTest : public SimTest {
protected:
    PlacementTest() { ZoneFit::reset(); }
    ~PlacementTest() override { ZoneFit::reset(); }
    PlacementMemory memory;
    WindowEngine engine{memory};
    ActionRunner runner{engine};
};

}  // namespace mavelorn::test
