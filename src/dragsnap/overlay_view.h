// SPDX-License-Identifier: MIT
// The view that paints the overlay's items: translucent rounded rectangles with centred labels.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "base/geometry.h"
#include "seams/overlay.h"

class QPainter;

namespace mavelorn {

class OverlayView : public QWidget {
    Q_OBJECT
public:
    // The look, in points.
    static constexpr double inset = 2;
    static constexpr double cornerRadius = 10;
    static constexpr double labelSize = 28;
    struct Style {
        double fill, stroke, strokeWidth, label;  // opacities and the line width
    };
    static constexpr Style highlightedStyle{0.35, 0.95, 3.0, 0.95};
    static constexpr Style plainStyle{0.10, 0.45, 1.5, 0.6};
    // Without a compositor nothing blends: only opaque outlines and numbers are drawn, and the
    // window is cut to them, so the desktop stays visible inside the zones.
    static constexpr double highlightedOutline = 5;
    static constexpr double plainOutline = 2;
    static constexpr double labelRim = 3;  // the dark edge around a number, so it reads on any colour

    explicit OverlayView(QWidget* parent = nullptr);

    // The top-left corner of the covered screen. Setting it does not repaint.
    Point origin() const { return origin_; }
    void setOrigin(Point origin) { origin_ = origin; }
    // What to draw; every assignment repaints the whole view.
    const std::vector<OverlayItem>& items() const { return items_; }
    void setItems(std::vector<OverlayItem> items);
    // Widget units per point: below 1 where the toolkit scales a high-density screen.
    double pointScale() const { return pointScale_; }
    void setPointScale(double scale) { pointScale_ = scale > 0 ? scale : 1; }
    // Outlines and numbers only, for a window that nothing blends. Setting it does not repaint.
    bool outlinesOnly() const { return outlinesOnly_; }
    void setOutlinesOnly(bool on) { outlinesOnly_ = on; }

    // The accent: the palette's highlight colour.
    QColor accentColor() const;
    // The label font: the default interface font, semibold, 28 points high.
    static QFont labelFont();
    // Draws every item in list order; nothing else is painted.
    void paintItems(QPainter& painter) const;
    // The area the items cover, strokes included, in widget units; with outlines only, just the
    // outlines and the numbers.
    QRegion paintedRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Rect viewRect(const OverlayItem& item) const;
    // One item's outline and its number as areas of whole pixels, in widget units.
    QRegion outlineRegion(const OverlayItem& item) const;
    QRegion labelRegion(const OverlayItem& item, QPainterPath* glyphs = nullptr) const;
    void paintOutlines(QPainter& painter) const;
    Point origin_;
    std::vector<OverlayItem> items_;
    double pointScale_ = 1;
    bool outlinesOnly_ = false;
};

}  // namespace mavelorn
