// SPDX-License-Identifier: MIT
// Drag to snap on a real desktop: the tracker and the overlay in the test process with the real
// backend, the calls of the window seam counted, and the screen read back pixel by pixel.
#pragma once

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QPalette>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "backends/x11/x11_compositor.h"
#include "dragsnap/drag_snap.h"
#include "dragsnap/overlay_controller.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {

// Forwards to the real window seam and counts every call that reaches another program.
class CountingWindows : public Windows {
public:
    explicit CountingWindows(Windows& real) : real_(real) {}
    int calls = 0;

    std::optional<WindowFacts> facts(WindowId w) override { return ++calls, real_.facts(w); }
    std::optional<Rect> frame(WindowId w) override { return ++calls, real_.frame(w); }
    std::optional<WindowId> focused() override { return ++calls, real_.focused(); }
    std::optional<WindowId> at(Point p) override { return ++calls, real_.at(p); }
    bool frontToBack(const std::function<bool(const WindowFacts&)>& visit) override {
        return ++calls, real_.frontToBack(visit);
    }
    std::vector<WindowId> windowsOf(Pid pid) override { return ++calls, real_.windowsOf(pid); }
    std::optional<WindowId> byUserId(std::uint64_t id) override { return ++calls, real_.byUserId(id); }
    std::optional<Rect> setFrame(WindowId w, const Rect& f) override { return ++calls, real_.setFrame(w, f); }
    bool activate(WindowId w) override { return ++calls, real_.activate(w); }
    void subscribe(std::function<void(const WindowNotice&)> handler) override { real_.subscribe(std::move(handler)); }

private:
    Windows& real_;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class DragSnapDesktop : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        compositor_ = std::make_unique<x11::X11Compositor>(*parts().conn);
        overlay = std::make_unique<OverlayController>();
        overlay->setCompositingQuery([c = compositor_.get()] { return c->running(); });
        compositor_->onChange([o = overlay.get()] { o->compositingChanged(); });
        counting_ = std::make_unique<CountingWindows>(*services().windows);
        services().windows = counting_.get();
        services().overlay = overlay.get();
        tracker.start();
    }
    void TearDown() override {
        tracker.stop();
        compositor_->onChange(nullptr);
        overlay.reset();
        DesktopTest::TearDown();  // puts back the services from before
        counting_.reset();
        compositor_.reset();
    }

    int windowCalls() const { return counting_->calls; }
    // The target of the drag under way, if any.
    std::optional<Rect> target() const { return tracker.tracking() ? tracker.tracking()->hit.target : std::nullopt; }
    std::optional<int> targetIndex() const { return tracker.tracking() ? tracker.tracking()->hit.index : std::nullopt; }
    bool compositorRunning() const { return compositor_->running(); }
    xcb_window_t overlayWindow() const {
        return overlay->window() ? static_cast<xcb_window_t>(overlay->window()->winId())
                                 : xcb_window_t{XCB_WINDOW_NONE};
    }
    static Rgb accent() {
        const QColor c = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        return {c.red(), c.green(), c.blue()};
    }

    // One pixel of the screen as shown.
    Rgb pixel(int px, int py) {
        xcb_connection_t* c = x().raw();
        auto* r =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x().root(), static_cast<std::int16_t>(px),
                                              static_cast<std::int16_t>(py), 1, 1, ~0u),
                                nullptr);
        Rgb out;
        if (r && xcb_get_image_data_length(r) >= 3) {
            const std::uint8_t* d = xcb_get_image_data(r);  // blue, green, red on a 24-bit screen
            out = {d[2], d[1], d[0]};
        }
        std::free(r);
        return out;
    }
    // Whether the pixel shows the accent at this opacity over what was there before.
    static bool tinted(Rgb seen, Rgb before, double opacity, int tolerance = 8) {
        const Rgb a = accent();
        auto near = [&](int s, int b, int c) { return std::abs(s - (b * (1 - opacity) + c * opacity)) <= tolerance; };
        return near(seen.r, before.r, a.r) && near(seen.g, before.g, a.g) && near(seen.b, before.b, a.b);
    }
    // Waits for a condition that no event announces (the compositor's painting) by looking again
    // in short slices, at most timeout seconds.
    bool eventually(const std::function<bool()>& done, double timeout = 5.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        while (std::chrono::steady_clock::now() < deadline)
            if (waitFor(done, 0.05)) return true;
        return done();
    }

    // The pointer in root coordinates (a box without size).
    std::optional<Box> pointer() {
        auto* q = xcb_query_pointer_reply(x().raw(), xcb_query_pointer(x().raw(), x().root()), nullptr);
        if (!q) return std::nullopt;
        const Box at{q->root_x, q->root_y, 0, 0};
        std::free(q);
        return at;
    }
    // Grabs the window by its title bar, holding the modifiers, and waits until the window
    // manager moves it.
    bool grab(xcb_window_t window, const std::vector<std::uint32_t>& modifiers = {}) {
        for (auto k : modifiers) x().keyDown(k);
        held_ = modifiers;
        const auto outer = x().outerBox(window);
        if (!outer) return false;
        if (!startMove(window, outer->x + 60, outer->y + 8)) return false;
        window_ = window;
        return true;
    }
    // Moves the pointer there in steps, as a hand does, each step once the window manager has
    // moved the window along.
    bool moveTo(int px, int py, int steps = 12) {
        const auto from = pointer();
        const auto outer = x().outerBox(window_);
        if (!from || !outer) return false;
        const int fromX = from->x, fromY = from->y;
        const int offX = fromX - outer->x, offY = fromY - outer->y;  // where the window is held
        for (int i = 1; i <= steps; ++i) {
            const int sx = fromX + (px - fromX) * i / steps, sy = fromY + (py - fromY) * i / steps;
            x().pointerTo(sx, sy);
            if (!waitFor(
                    [&] {
                        const auto b = x().outerBox(window_);
                        return b && b->x == sx - offX && b->y == sy - offY;
                    },
                    10.0))  // a bound for a loaded machine; a quiet one takes milliseconds
                return false;
        }
        return true;
    }
    // Waits for a state of the drag; a hand never keeps quite still, so the pointer wobbles by a
    // pixel meanwhile (the move is told from the window's frame, on motion only).
    bool whileDragging(const std::function<bool()>& done, double timeout = 15.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        int wobble = 1;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitFor(done, 0.05)) return true;
            const auto at = pointer();
            if (!at) return false;
            x().pointerTo(at->x + wobble, at->y);
            wobble = -wobble;
        }
        return done();
    }
    // Lets go of the button, and of the modifiers once the tracker has seen the button go up.
    void release() {
        x().button(1, false);
        waitFor([&] { return !tracker.tracking(); }, 2.0);
        for (auto it = held_.rbegin(); it != held_.rend(); ++it) x().keyUp(*it);
        held_.clear();
    }
    bool overlayShown() {
        xcb_window_t w = overlayWindow();
        if (!w) return false;
        auto* a = xcb_get_window_attributes_reply(x().raw(), xcb_get_window_attributes(x().raw(), w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable;
    }
    // The rectangles of one of the overlay window's shapes, in its own coordinates.
    std::vector<xcb_rectangle_t> shape(xcb_shape_kind_t kind) {
        std::vector<xcb_rectangle_t> out;
        auto* r = xcb_shape_get_rectangles_reply(x().raw(), xcb_shape_get_rectangles(x().raw(), overlayWindow(), kind),
                                                 nullptr);
        if (!r) return out;
        const auto* rects = xcb_shape_get_rectangles_rectangles(r);
        out.assign(rects, rects + xcb_shape_get_rectangles_rectangles_length(r));
        std::free(r);
        return out;
    }
    std::optional<Box> overlayBox() {
        auto* g = xcb_get_geometry_reply(x().raw(), xcb_get_geometry(x().raw(), overlayWindow()), nullptr);
        if (!g) return std::nullopt;
        Box b{g->x, g->y, g->width, g->height};
        std::free(g);
        return b;
    }

    PlacementMemory memory;
    WindowEngine engine{memory};
    DragSnap tracker{engine};
    std::unique_ptr<OverlayController> overlay;

private:
    std::unique_ptr<x11::X11Compositor> compositor_;
    std::unique_ptr<CountingWindows> counting_;
    std::vector<std::uint32_t> held_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

}  // namespace mavelorn::desktop
