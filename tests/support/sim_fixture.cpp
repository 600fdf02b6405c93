// Every test starts from a clean process state: no store, not paused.
#include "support/sim_fixture.h"

namespace mavelorn::test {

SimTest::SimTest() : desktop(std::make_unique<sim::SimDesktop>()) {
    Store::resetShared();
    Runtime::paused = false;
}

SimTest::~SimTest() {
    Store::resetShared();
    Runtime::paused = false;
}

void SimTest::storeRecord(const std::string& json) {
    desktop->defaults.values["mavelorn.settings.v1"] = json;
    Store::resetShared();
}

}  // namespace mavelorn::test
