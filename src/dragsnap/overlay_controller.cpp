// SPDX-License-Identifier: MIT
// The overlay window: made once, moved only when the screen changes, shaped where nothing blends it.
#include "dragsnap/overlay_controller.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <optional>

namespace mavelorn {

namespace {

// Where the toolkit puts a window covering a screen, and its units per pixel. The screen's
// whole frame in desktop pixels is found among the toolkit's screens, which keep their top-left
// corner in pixels and scale only their size; a screen it does not know is taken as it is.
struct Placement {
    QRect geometry;
    double scale = 1;
};

QRect pixelsOf(const Rect& frame) {
    return QRect(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
                 static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
}

Placement placementFor(const Rect& frame) {
    const QRect pixels = pixelsOf(frame);
    std::optional<double> common;  // the ratio of the screens inside the frame, while they share one
    bool mixed = false;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const double ratio = s->devicePixelRatio();
        const QRect native(g.topLeft(), QSize(static_cast<int>(std::lround(g.width() * ratio)),
                                              static_cast<int>(std::lround(g.height() * ratio))));
        if (native == pixels) return {g, 1 / ratio};
        if (pixels.contains(native)) {
            if (common && *common != ratio) mixed = true;
            common = ratio;
        }
    }
    // A frame over several screens: scaled as they are when they all are alike.
    if (common && !mixed && *common != 1)
        return {QRect(pixels.topLeft(), QSize(static_cast<int>(std::lround(pixels.width() / *common)),
                                              static_cast<int>(std::lround(pixels.height() / *common)))),
                1 / *common};
    return {pixels, 1};
}

}  // namespace

OverlayController::OverlayController() : view_(new OverlayView) {}

OverlayController::~OverlayController() {
    if (window_)
        delete window_.data();  // takes the view along
    else
        delete view_.data();
}

void OverlayController::createWindow() {
    // Frameless and above ordinary windows, outside the window manager's care, never focused,
    // and with an empty input shape so that every click reaches the window beneath.
    window_ = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                       Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                                       Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->setAttribute(Qt::WA_NoSystemBackground);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    window_->setAttribute(Qt::WA_TransparentForMouseEvents);
    window_->setFocusPolicy(Qt::NoFocus);
    window_->setWindowTitle(QStringLiteral("Mavelorn overlay"));
    window_->setGeometry(0, 0, 100, 100);
    view_->setParent(window_);
}

void OverlayController::cover(const Rect& frame) {
    if (covered_ == frame) return;  // already over this frame: not touched
    const Placement p = placementFor(frame);
    window_->setGeometry(p.geometry);
    view_->setPointScale(p.scale);
    covered_ = frame;
    if (placer_) placer_(frame);
}

void OverlayController::show(const std::vector<OverlayScreen>& screens) {
    if (screens.empty()) return hide();
    if (!window_) createWindow();
    shown_ = screens;
    // One window over all the screens shown: the items are in desktop coordinates already.
    Rect frame = screens.front().on.frame;
    std::vector<OverlayItem> items;
    for (const OverlayScreen& s : screens) {
        frame = frame.united(s.on.frame);
        items.insert(items.end(), s.items.begin(), s.items.end());
    }
    cover(frame);
    view_->setGeometry(0, 0, window_->width(), window_->height());
    view_->setOrigin(covered_->origin());
    const bool blended = compositing_ && compositing_();
    view_->setOutlinesOnly(!blended);
    view_->setItems(items);

    if (!blended) {
        // Without blending the transparent parts would show as black, and so would a zone's
        // translucent fill: only the outlines and numbers are drawn, and the window is cut to them.
        QRegion region = view_->paintedRegion();
        if (region.isEmpty()) {
            window_->hide();
            return;
        }
        if (mask_ != region) window_->setMask(region);
        mask_ = std::move(region);
    } else if (mask_) {
        window_->clearMask();
        mask_.reset();
    }
    window_->show();
    window_->raise();
}

void OverlayController::hide() {
    shown_.reset();
    if (window_) window_->hide();
}

void OverlayController::setStyle(const OverlayStyle& style) {
    if (style == view_->style()) return;
    view_->setStyle(style);
    // The shape without a compositor follows the look (numbers on or off).
    if (shown_) show(std::vector<OverlayScreen>(*shown_));
}

void OverlayController::compositingChanged() {
    if (shown_) show(std::vector<OverlayScreen>(*shown_));
}

}  // namespace mavelorn
