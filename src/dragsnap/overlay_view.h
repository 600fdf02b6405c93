// SPDX-License-Identifier: MIT
// The view that paints the overlay's items: translucent rounded rectangles with numbers on a
// backing that reads over any background.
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
    // The look, in pixels.
    static constexpr double inset = 2;
    static constexpr double cornerRadius = 10;
    static constexpr double labelSize = 28;
    struct Look {
        double fill, stroke, strokeWidth;  // opacities and the line width
    };
    static constexpr Look highlightedLook{0.35, 0.95, 3.0};
    static constexpr Look plainLook{0.10, 0.45, 1.5};
    // A lit zone carries a light line just inside its outline, so that it stands out on a dark
    // background as on a light one.
    static constexpr double innerLine = 1.5;
    // Without a compositor nothing blends: only opaque outlines and numbers are drawn, and the
    // window is cut to them, so the desktop stays visible inside the zones.
    static constexpr double highlightedOutline = 5;
    static constexpr double plainOutline = 2;
    // Numbers sit on a rounded backing, dark for the plain zones and in the lit zone's colour
    // for the lit one, so that white digits read over white windows and busy wallpapers alike.
    static constexpr double backingPadX = 10, backingPadY = 3, backingRadius = 8;
    static constexpr double plainBacking = 0.70;
    // White on a backing at least this much darker: the usual rule for text that must be read.
    static constexpr double minimumContrast = 4.5;
    static double contrastWithWhite(const QColor& colour);
    // The lit zone's colour under its number, darkened as far as white needs.
    static QColor litBacking(const QColor& lit);

    explicit OverlayView(QWidget* parent = nullptr);

    // The top-left corner of the covered screen. Setting it does not repaint.
    Point origin() const { return origin_; }
    void setOrigin(Point origin);
    // What to draw; every assignment repaints the whole view.
    const std::vector<OverlayItem>& items() const { return items_; }
    void setItems(std::vector<OverlayItem> items);
    // Widget units per pixel: below 1 where the toolkit scales a high-density screen.
    double pointScale() const { return pointScale_; }
    void setPointScale(double scale);
    // Outlines and numbers only, for a window that nothing blends. Setting it does not repaint.
    bool outlinesOnly() const { return outlinesOnly_; }
    void setOutlinesOnly(bool on);
    const OverlayStyle& style() const { return style_; }
    void setStyle(const OverlayStyle& style);

    // The accent: the palette's highlight colour.
    QColor accentColor() const;
    // The zones' colour and the lit zone's, from the style or the accent.
    QColor zoneColor() const;
    QColor highlightColor() const;
    // The label font: the default interface font, semibold, 28 pixels high.
    static QFont labelFont();
    // Draws every item in list order; nothing else is painted.
    void paintItems(QPainter& painter) const;
    // The area the items cover, strokes included, in widget units; with outlines only, just the
    // outlines and the numbers.
    QRegion paintedRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What one item needs painted, in pixels of the view (before the scale), made once for its
    // items and place: the rounded shape, the number's glyphs and backing.
    struct Shapes {
        Rect shape;  // the item less the inset; null when too small
        QPainterPath glyphs;
        QPainterPath backing;
        bool label = false;
    };
    const std::vector<Shapes>& shapes() const;
    Rect viewRect(const OverlayItem& item) const;
    // One item's outline ring and its number's backing as areas of whole pixels, in widget units.
    QRegion outlineRegion(const OverlayItem& item, const Shapes& s) const;
    QRegion labelRegion(const Shapes& s) const;
    void paintOutlines(QPainter& painter) const;
    void changed();

    Point origin_;
    std::vector<OverlayItem> items_;
    double pointScale_ = 1;
    bool outlinesOnly_ = false;
    OverlayStyle style_;
    // Made at the first paint after a change, kept until the next change.
    mutable std::vector<Shapes> shapes_;
    mutable bool shapesMade_ = false;
};

}  // namespace mavelorn
