// SPDX-License-Identifier: MIT
// A layout per workspace: each workspace keeps its own layouts, a switch brings them, the record
// keeps them for the next start, and off means one layout everywhere as before.
#include <gtest/gtest.h>

#include "model/current_layout.h"
#include "model/per_workspace.h"
#include "model/presets.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

std::vector<Zone> layout(const std::string& name) {
    for (const Layout& l : Presets::all())
        if (l.name == name) return Presets::pad(l.zones);
    ADD_FAILURE() << name;
    return {};
}

class PerWorkspaceTest : public test::SimTest {
protected:
    PerWorkspaceTest() {
        primary = addPrimaryScreen();
        second = addScreen({1440, 0, 1280, 800});
        desktop->notifications.observe(settingsChangedNotification, [this] { ++announced; });
    }
    void switchTo(int workspace) {
        world().switchWorkspace(workspace);
        desktop->advance(0);
    }
    const std::vector<Zone>& shared() { return settings().zones; }
    Screen primary, second;
    int announced = 0;
    int followed = 0;
};

TEST_F(PerWorkspaceTest, OffEveryWorkspaceSharesTheLayouts) {
    settings().zones = layout("Halves");
    PerWorkspace::follow([this] { ++followed; });
    switchTo(1);
    settings().zones = layout("Thirds");
    switchTo(0);
    EXPECT_EQ(shared(), layout("Thirds"));
    EXPECT_EQ(followed, 0);
    EXPECT_EQ(announced, 0);
}

TEST_F(PerWorkspaceTest, EachWorkspaceKeepsItsOwnLayoutsAndAMonitorsToo) {
    settings().zones = layout("Halves");
    PerWorkspace::setOn(true);
    PerWorkspace::follow([this] { ++followed; });
    switchTo(1);
    EXPECT_EQ(shared(), layout("Halves")) << "a new workspace starts from the layouts of the one before";
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(announced, 1) << "the hot keys and menus follow";

    settings().zones = layout("Thirds");
    CurrentLayout::set(second, layout("Quarters"));
    switchTo(0);
    EXPECT_EQ(shared(), layout("Halves"));
    EXPECT_FALSE(CurrentLayout::hasOwn(second.name));
    switchTo(1);
    EXPECT_EQ(shared(), layout("Thirds"));
    EXPECT_EQ(CurrentLayout::zones(second), layout("Quarters"));

    // Stored: the next start on workspace 0 brings workspace 0's layouts.
    switchTo(0);
    store().save();
    world().switchWorkspace(1);
    Store::resetShared();
    EXPECT_EQ(shared(), layout("Halves")) << "as stored, of the workspace shown then";
    PerWorkspace::follow({});
    EXPECT_EQ(shared(), layout("Thirds"));
    EXPECT_EQ(CurrentLayout::zones(second), layout("Quarters"));
}

TEST_F(PerWorkspaceTest, TurnedOffTheLayoutsShowingStayForEveryWorkspace) {
    settings().zones = layout("Halves");
    PerWorkspace::setOn(true);
    PerWorkspace::follow({});
    switchTo(1);
    settings().zones = layout("Thirds");
    PerWorkspace::setOn(false);
    switchTo(0);
    EXPECT_EQ(shared(), layout("Thirds"));
    EXPECT_TRUE(store().layouts.otherWorkspaces.empty());
    PerWorkspace::setOn(true);
    switchTo(1);
    EXPECT_EQ(shared(), layout("Thirds")) << "on again, every workspace starts from what shows";
}

// Which layout is current goes with the workspace too: of two with the same zones, each
// workspace shows the one chosen there, also after a start.
TEST_F(PerWorkspaceTest, TheChosenLayoutsNamesGoWithTheirWorkspace) {
    settings().userLayouts = {Layout{"My halves", layout("Halves")}};
    PerWorkspace::setOn(true);
    PerWorkspace::follow(nullptr);
    ASSERT_TRUE(CurrentLayout::choose(std::nullopt, {true, "My halves"}));
    switchTo(1);
    ASSERT_TRUE(CurrentLayout::choose(std::nullopt, {false, "Halves"}));
    EXPECT_EQ(CurrentLayout::named(""), (LayoutRef{false, "Halves"}));
    switchTo(0);
    EXPECT_EQ(CurrentLayout::named(""), (LayoutRef{true, "My halves"}));
    store().save();
    Store::resetShared();
    EXPECT_EQ(store().layouts.otherWorkspaces.at(1).sharedLayout, (LayoutRef{false, "Halves"}));
    EXPECT_EQ(CurrentLayout::named(""), (LayoutRef{true, "My halves"}));
}

}  // namespace
}  // namespace mavelorn
