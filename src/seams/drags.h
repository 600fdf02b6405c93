// SPDX-License-Identifier: MIT
// Seam: the user moving or resizing a window by the mouse, as the desktop sees it.
#pragma once

#include <functional>
#include <optional>

#include "base/geometry.h"
#include "base/keys.h"
#include "seams/windows.h"

namespace mavelorn {

enum class GrabOp { move, resize };

// The sides a resize moves.
struct Edges {
    bool left = false, right = false, top = false, bottom = false;
    friend bool operator==(const Edges&, const Edges&) = default;
};

struct DragEvent {
    enum Phase {
        begin,  // the window started to move or resize
        step,   // the pointer moved
        keys,   // the modifiers held changed while the pointer stayed put
        end     // the button was released
    } phase = begin;
    WindowId window = 0;
    GrabOp op = GrabOp::move;
    Edges edges;    // for a resize
    Point pointer;  // desktop coordinates
    Modifiers mods;
    Rect startFrame;  // the window's outer frame when the drag began
    // The window's outer frame at this event, where the desktop tells it along with the pointer
    // (a resize's steps); absent where it would have to be asked for.
    std::optional<Rect> frame;
};

class Drags {
public:
    virtual ~Drags() = default;
    // Events arrive on the main thread while handler is set; an empty handler stops them.
    virtual void setHandler(std::function<void(const DragEvent&)> handler) = 0;
    // False where the desktop never shows the keys held while the user moves a window, so that
    // the events' modifiers stay empty.
    virtual bool reportsModifiers() const { return true; }
    // Asked at a press on a window's title bar where the window manager starts no move while the
    // keys held then are down: true when the program wants that window moved all the same (the
    // keys hold its drag trigger), and the desktop then starts the move itself. Unset, or where
    // every press reaches a move of the window manager's own, nothing is asked.
    virtual void setMoveWanted(std::function<bool(WindowId window, Modifiers held)> wanted) { (void)wanted; }
    // Runs work once the window manager has finished the move that just ended (so that a frame
    // set then is not undone by the end of its own move), at the latest after bound seconds.
    virtual void afterMoveEnds(double bound, std::function<void()> work) = 0;
};

}  // namespace mavelorn
