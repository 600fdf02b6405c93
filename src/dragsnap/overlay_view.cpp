// SPDX-License-Identifier: MIT
// Painting of the overlay's items, translucent or as outlines only, and the region they cover for
// windows without translucency.
#include "dragsnap/overlay_view.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <cmath>

namespace mavelorn {

namespace {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QPainterPath roundedPath(const Rect& r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r.x, r.y, r.width, r.height), OverlayView::cornerRadius, OverlayView::cornerRadius);
    return path;
}

}  // namespace

OverlayView::OverlayView(QWidget* parent) : QWidget(parent) {
    // Nothing but the items: the window beneath them stays transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void OverlayView::setItems(std::vector<OverlayItem> items) {
    items_ = std::move(items);
    update();
}

QColor OverlayView::accentColor() const { return palette().color(QPalette::Active, QPalette::Highlight); }

QFont OverlayView::labelFont() {
    QFont f = QApplication::font();
    // Points here are the unit of every other length of the overlay: one per screen pixel.
    f.setPixelSize(static_cast<int>(labelSize));
    f.setWeight(QFont::DemiBold);
    return f;
}

Rect OverlayView::viewRect(const OverlayItem& item) const {
    // Both the desktop and the view grow downwards, so only the origin moves.
    return {item.rect.minX() - origin_.x, item.rect.minY() - origin_.y, item.rect.width, item.rect.height};
}

void OverlayView::paintItems(QPainter& painter) const {
    if (outlinesOnly_) return paintOutlines(painter);
    const QColor accent = accentColor();
    const QFont font = labelFont();
    const QFontMetricsF metrics(font, painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pointScale_, pointScale_);
    for (const OverlayItem& item : items_) {
        const Style& style = item.highlighted ? highlightedStyle : plainStyle;
        const Rect r = viewRect(item);
        const Rect shape = r.insetBy(inset, inset);
        if (!shape.isNull()) {
            const QPainterPath path = roundedPath(shape);
            painter.fillPath(path, withAlpha(accent, style.fill));
            QPen pen(withAlpha(accent, style.stroke));
            pen.setWidthF(style.strokeWidth);
            painter.strokePath(path, pen);
        }
        if (!item.label.empty()) {
            const QString text = QString::fromStdString(item.label);
            const double w = metrics.horizontalAdvance(text);
            const double h = metrics.height();
            painter.setFont(font);
            painter.setPen(withAlpha(Qt::white, style.label));
            painter.drawText(QPointF(r.midX() - w * 0.5, r.midY() - h * 0.5 + metrics.ascent()), text);
        }
    }
    painter.restore();
}

QRegion OverlayView::paintedRegion() const {
    QRegion region;
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    for (const OverlayItem& item : items_) {
        if (outlinesOnly_) {
            region += outlineRegion(item);
            region += labelRegion(item);
            continue;
        }
        const Style& style = item.highlighted ? highlightedStyle : plainStyle;
        // Half the line lies outside the path; one more point keeps the smoothed edge.
        const double out = style.strokeWidth * 0.5 + 1;
        const Rect shape = viewRect(item).insetBy(inset - out, inset - out);
        if (shape.isNull()) continue;
        const QPolygonF outline = scale.map(roundedPath(shape).toFillPolygon());
        region += QRegion(outline.toPolygon());
    }
    return region;
}

namespace {

QRegion regionOf(const QPainterPath& path, const QTransform& scale) {
    return QRegion(scale.map(path.toFillPolygon()).toPolygon(), path.fillRule());
}

}  // namespace

QRegion OverlayView::outlineRegion(const OverlayItem& item) const {
    const double w = item.highlighted ? highlightedOutline : plainOutline;
    const Rect shape = viewRect(item).insetBy(inset, inset);
    if (shape.isNull()) return {};
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    // A ring: the shape grown by half the line, less the shape shrunk by the other half.
    const Rect outer = shape.insetBy(-w / 2, -w / 2), inner = shape.insetBy(w / 2, w / 2);
    QPainterPath outerPath;
    outerPath.addRoundedRect(QRectF(outer.x, outer.y, outer.width, outer.height), cornerRadius + w / 2,
                             cornerRadius + w / 2);
    QRegion ring = regionOf(outerPath, scale);
    if (!inner.isNull() && inner.width > 0 && inner.height > 0) {
        QPainterPath innerPath;
        const double r = std::max(0.0, cornerRadius - w / 2);
        innerPath.addRoundedRect(QRectF(inner.x, inner.y, inner.width, inner.height), r, r);
        ring -= regionOf(innerPath, scale);
    }
    return ring;
}

QRegion OverlayView::labelRegion(const OverlayItem& item, QPainterPath* glyphs) const {
    if (item.label.empty()) return {};
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const QString text = QString::fromStdString(item.label);
    const Rect r = viewRect(item);
    QPainterPath path;
    path.addText(
        QPointF(r.midX() - metrics.horizontalAdvance(text) * 0.5, r.midY() - metrics.height() * 0.5 + metrics.ascent()),
        font, text);
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    if (glyphs) *glyphs = scale.map(path);
    QPainterPathStroker rim;
    rim.setWidth(labelRim * 2);
    rim.setJoinStyle(Qt::RoundJoin);
    return regionOf(rim.createStroke(path).united(path), scale);
}

void OverlayView::paintOutlines(QPainter& painter) const {
    // Whole pixels only: a smoothed edge would show as a dark fringe where nothing blends it.
    const QColor accent = accentColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const OverlayItem& item : items_) {
        const QRegion ring = outlineRegion(item);
        painter.setClipRegion(ring);
        painter.fillRect(ring.boundingRect(), accent);
        QPainterPath glyphs;
        const QRegion label = labelRegion(item, &glyphs);
        if (label.isEmpty()) continue;
        painter.setClipRegion(label);
        painter.fillRect(label.boundingRect(), QColor(20, 20, 24));
        painter.fillPath(glyphs, Qt::white);
    }
    painter.restore();
}

void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintItems(painter);
}

}  // namespace mavelorn
