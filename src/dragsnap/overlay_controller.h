// SPDX-License-Identifier: MIT
// The overlay window: one frameless, click-through surface above all windows that shows the
// drag targets over one screen, or over several at once.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "dragsnap/overlay_view.h"
#include "seams/overlay.h"

namespace mavelorn {

class OverlayController : public Overlay {
public:
    // Needs the application object, and goes before it.
    OverlayController();
    ~OverlayController() override;
    OverlayController(const OverlayController&) = delete;
    OverlayController& operator=(const OverlayController&) = delete;

    using Overlay::show;
    void show(const std::vector<OverlayScreen>& screens) override;
    void hide() override;
    void setStyle(const OverlayStyle& style) override;
    // A compositing manager came or went: what is shown is drawn again the other way.
    void compositingChanged();

    // Whether a compositing manager blends the window with what lies beneath; without one the
    // window is cut to the shape of its items. Unknown (no query set) counts as none.
    void setCompositingQuery(std::function<bool()> query) { compositing_ = std::move(query); }

    // Where the window manager must be told to put the window, for a desktop that does not let
    // a client place its own windows; called with the covered screen's frame.
    void setPlacer(std::function<void(const Rect&)> placer) { placer_ = std::move(placer); }

    // Absent before the first show.
    QWidget* window() const { return window_; }
    const OverlayView& view() const { return *view_; }

private:
    void createWindow();
    void cover(const Rect& frame);

    QPointer<QWidget> window_;
    QPointer<OverlayView> view_;
    std::optional<Rect> covered_;                      // the frame the window was last set to cover
    std::optional<std::vector<OverlayScreen>> shown_;  // while shown
    std::function<bool()> compositing_;
    std::function<void(const Rect&)> placer_;
    std::optional<QRegion> mask_;  // the shape set last, none while the window is unshaped
};

}  // namespace mavelorn
