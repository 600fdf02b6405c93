// SPDX-License-Identifier: MIT
// Fixture of the drag tests: one screen, an editor window, a started tracker, and a hand that
// drags windows by their title bar as the desktop reports it.
#pragma once

#include "dragsnap/drag_snap.h"
#include "support/placement_fixture.h"

namespace mavelorn::test {

inline constexpr Pid editor = 10;
inline constexpr const char* editorClass = "org.sample.editor";
inline constexpr Modifiers shiftKey = Modifier::shift;
inline constexpr Modifiers ctrlKey = Modifier::ctrl;
inline constexpr Modifiers altKey = Modifier::alt;
inline constexpr Modifiers superKey = Modifier::super;

class DragTest : public PlacementTest {
protected:
    DragTest() {
        primary = addPrimaryScreen();
        addApp(editor, editorClass);
        tracker.start();
    }
    ~DragTest() override { tracker.stop(); }

    sim::SimDrags& drags() { return desktop->drags; }
    sim::SimOverlay& overlay() { return desktop->overlay; }
    // The target of the drag under way, if any.
    std::optional<Rect> target() const { return tracker.tracking() ? tracker.tracking()->hit.target : std::nullopt; }
    std::optional<int> targetIndex() const { return tracker.tracking() ? tracker.tracking()->hit.index : std::nullopt; }

    sim::SimWindow& openEditor(Rect frame = {100, 100, 600, 400}) { return openWindow(editor, frame); }

    // The window starts to move by its title bar with mods held: 20 pixels right and down.
    void startDrag(sim::SimWindow& w, Modifiers mods = {}) {
        drags().begin(w.id, sim::SimDrags::titleBar(w.frame), mods);
        moveBy(20, 20, mods);
    }
    // The pointer moves a while after the last event; keys held from then on are told where it
    // arrived.
    void moveBy(double dx, double dy, Modifiers mods = {}) {
        desktop->advance(0.05);
        drags().stepBy(dx, dy);
        drags().keys(mods);
    }
    void moveTo(Point to, Modifiers mods = {}) { moveBy(to.x - drags().pointer().x, to.y - drags().pointer().y, mods); }
    void drop(Modifiers mods = {}) {
        drags().keys(mods);
        drags().end();
    }

    Screen primary;
    DragSnap tracker{engine};
};

}  // namespace mavelorn::test
