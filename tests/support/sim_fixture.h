// Base fixture: a fresh simulated desktop and a fresh store for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/store.h"
#include "platform/sim/sim_desktop.h"

namespace mavelorn::test {

class SimTest : public ::testing::Test {
protected:
    SimTest();
    ~SimTest() override;

    // Puts a stored record in place before the store's first use.
    void storeRecord(const std::string& json);
    Store& store() { return Store::shared(); }
    AppSettings& settings() { return Store::shared().settings; }

    std::unique_ptr<sim::SimDesktop> desktop;
};

}  // namespace mavelorn::test
