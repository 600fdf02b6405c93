// SPDX-License-Identifier: MIT
// Simulated Screens: any number of screens in Cocoa space, primary first, and a settable main screen.
#pragma once

#include <vector>

#include "platform/screens.h"

namespace mavelorn::sim {

class SimScreens : public Screens {
public:
    std::vector<Screen> screens() const override { return list; }
    std::optional<Screen> mainScreen() const override;

    // Appends a screen (the first one added is the primary) and gives it a fresh id; the first
    // screen added also becomes the main screen.
    Screen add(Rect frame, Rect visibleFrame);
    void remove(const Screen& screen);

    std::vector<Screen> list;
    std::optional<std::uint64_t> mainID;  // none, or an id not in the list: no main screen

private:
    std::uint64_t nextID_ = 1;
};

}  // namespace mavelorn::sim
