// SPDX-License-Identifier: MIT
// Hot keys on a real desktop with two monitors: nine zones in a grid, a focused test client and
// its frame as the backend reads it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "model/presets.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/geo.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "shortcuts/hot_keys.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {

inline constexpr std::uint32_t backSpace = 0xff08, returnKey = 0xff0d;

// Root 2720 by 1024: MAIN (1440 by 900, primary) at the left, RIGHT (1280 by 1024) beside it.
class HotKeysOnDesktop : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        memory = std::make_unique<PlacementMemory>();
        engine = std::make_unique<WindowEngine>(*memory);
        runner = std::make_unique<ActionRunner>(*engine);
        hotKeys = std::make_unique<HotKeyRegistry>(*runner);
        // Nine enabled zones (a grid of three by three), so that every digit has its zone.
        std::vector<Zone> grid;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                grid.push_back(Zone{true, col * 100.0 / 3, row * 100.0 / 3, 100.0 / 3, 100.0 / 3});
        Store::shared().settings.zones = grid;
    }
    void TearDown() override {
        // The program's parts go before the backend whose keys they hold.
        hotKeys.reset();
        runner.reset();
        engine.reset();
        memory.reset();
        DesktopTest::TearDown();
    }

    // A test client with the focus.
    Client& focusedClient(const Box& at = {300, 200, 400, 300}) { return DesktopTest::focusedClient(at); }
    std::optional<Rect> frameOf(const Client& c) { return DesktopTest::frameOf(idOf(c.window)); }
    bool frameBecomes(const Client& c, const std::function<bool(const Rect&)>& wanted) {
        return waitFor([&] {
            auto f = frameOf(c);
            return f && wanted(*f);
        });
    }
    bool frameBecomes(const Client& c, const Rect& wanted) {
        return frameBecomes(c, [&](const Rect& f) { return f == wanted; });
    }

    Screen screen(std::size_t i) { return services().screens->screens().at(i); }
    Rect usable(std::size_t i) { return screen(i).usable; }
    static Rect zoneOn(const Zone& z, const Rect& area) { return Geo::zoneFrame(z, area); }

    std::unique_ptr<PlacementMemory> memory;
    std::unique_ptr<WindowEngine> engine;
    std::unique_ptr<ActionRunner> runner;
    std::unique_ptr<HotKeyRegistry> hotKeys;
};

}  // namespace mavelorn::desktop
