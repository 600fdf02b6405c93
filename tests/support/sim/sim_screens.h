// SPDX-License-Identifier: MIT
// Simulated Screens: any number of screens in Cocoa space, primary first, and a settable main screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "seams/screens.h"

namespace mavelorn::sim {

class SimScreens : public Screens {
public:
    std::vector<Screen> screens() const override { return list; }
    std::optional<Screen> mainScreen() const override;

    // Appends a screen (the first one added is the primary) and gives it a fresh id; the first
    // screen added also becomes the main screen.
    // The screen is named after its id ("S1", "S2", ...) unless a name is given.
    Screen add(Rect frame, Rect visibleFrame, std::string name = "");
    void remove(const Screen& screen);
    // Tells the subscribers, as the platform does after a monitor came or went.
    void changed();
    void subscribe(std::function<void()> changed) override { subscribers.push_back(std::move(changed)); }
    std::vector<std::function<void()>> subscribers;

    std::vector<Screen> list;
    std::optional<std::uint64_t> mainID;  // none, or an id not in the list: no main screen

private:
    std::uint64_t nextID_ = 1;
};

}  // namespace mavelorn::sim
