// SPDX-License-Identifier: MIT
// Window access: typed attribute reads, the focused window, usability and setting a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/accessibility.h"
#include "seams/workspace.h"

namespace mavelorn {

// A window found while scanning the screen, with the process identifier of its application.
struct FoundWindow {
    Element element;
    Pid pid = 0;
    friend bool operator==(const FoundWindow&, const FoundWindow&) = default;
};

// All rectangles and points are in AX space. Every platform failure gives an absent result.
namespace AX {

// The raw value, or none on any error or without a value.
std::optional<AXValue> copy(Element element, const std::string& attribute);
std::optional<Element> element(Element element, const std::string& attribute);
std::optional<Point> point(Element element, const std::string& attribute);
std::optional<Size> size(Element element, const std::string& attribute);
std::optional<std::string> string(Element element, const std::string& attribute);
// A number's truth value ("bool" itself is taken by the language).
std::optional<bool> boolean(Element element, const std::string& attribute);

// "AXPosition" as the origin and "AXSize" as the size; the size is asked only after a position.
std::optional<Rect> frame(Element window);
// The application's "AXWindows" in its order; empty when they cannot be read.
std::vector<Element> windows(Pid ofPID);

struct Focused {
    Element window;
    RunningApp app;
};
// The frontmost application's focused window; never one of this process's own.
std::optional<Focused> focusedWindow();
// A window with its application (only the process identifier when the platform knows no more);
// never one of this process's own.
std::optional<Focused> withOwner(Element window);
// The window a platform window id names (the window or its frame), with its application.
std::optional<Focused> windowWithID(std::uint64_t id);

// False for a readable role other than "AXWindow" and for minimised or full-screen windows;
// what cannot be read does not count against the window.
bool isUsable(Element window);

// Runs body exactly once, with the application's "AXEnhancedUserInterface" switched off around
// it where it was on (that mode animates and can swallow frame changes).
void withEnhancedUIOff(Pid pid, const std::function<void()>& body);

// Size, position, size again; then, with a bounding area, a window that ends more than one point
// past its right or bottom edge is pushed back inside, never past its left or top edge.
void setFrame(Element window, Pid pid, const Rect& to, const std::optional<Rect>& within);

}  // namespace AX
}  // namespace mavelorn
