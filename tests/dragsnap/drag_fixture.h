// SPDX-License-Identifier: MIT
// Fixture of the drag tests: one screen, an editor window, a started tracker, and a hand that
// drags windows by their title bar.
#pragma once

#include <cstdint>

#include "dragsnap/drag_snap.h"
#include "support/sim_fixture.h"

namespace mavelorn::test {

inline constexpr Pid editor = 10;
inline constexpr const char* editorID = "org.sample.editor";
inline constexpr std::uint64_t shiftKey = ModifierFlag::shift;

class DragTest : public SimTest {
protected:
    DragTest() {
        primary = addPrimaryScreen();
        addApp(editor, editorID);
        tracker.start();
    }
    ~DragTest() override { tracker.stop(); }

    sim::SimMouse& mouse() { return desktop->mouse; }
    sim::SimOverlay& overlay() { return desktop->overlay; }

    sim::SimWindow& openEditor(Rect frame = {100, 100, 600, 400}) { return openWindow(editor, frame); }

    // Presses 10 points below the window's top edge, 40 in from its left.
    void grab(sim::SimWindow& w, std::uint64_t flags = 0) {
        held = &w;
        pointer = {w.frame.x + 40, w.frame.y + 10};
        mouse().press(pointer, flags);
    }
    // Moves the pointer by (dx, dy) a while after the last event, the held window going along
    // as the window manager would take it.
    void moveBy(double dx, double dy, std::uint64_t flags = 0) {
        desktop->advance(0.05);
        pointer = {pointer.x + dx, pointer.y + dy};
        if (held) {
            const Rect f = held->frame;
            world().moveByHand(held->element, {f.x + dx, f.y + dy, f.width, f.height});
        }
        mouse().drag(pointer, flags);
    }
    void moveTo(Point to, std::uint64_t flags = 0) { moveBy(to.x - pointer.x, to.y - pointer.y, flags); }
    // A grab and a first move of 20 points, which the tracker recognises as a drag.
    void startDrag(sim::SimWindow& w, std::uint64_t flags = 0) {
        grab(w, flags);
        moveBy(20, 20, flags);
    }
    void drop(std::uint64_t flags = 0) {
        mouse().release(pointer, flags);
        held = nullptr;
    }

    Screen primary;
    Point pointer;  // AX space
    sim::SimWindow* held = nullptr;
    DragSnap tracker;
};

}  // namespace mavelorn::test
