// SPDX-License-Identifier: MIT
// Painting of the overlay's items, and the region they cover for windows without translucency.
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
    // Both AX space and the view grow downwards, so only the origin moves.
    return {item.rect.minX() - origin_.x, item.rect.minY() - origin_.y, item.rect.width, item.rect.height};
}

void OverlayView::paintItems(QPainter& painter) const {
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
    for (const OverlayItem& item : items_) {
        const Style& style = item.highlighted ? highlightedStyle : plainStyle;
        // Half the line lies outside the path; one more point keeps the smoothed edge.
        const double out = style.strokeWidth * 0.5 + 1;
        const Rect shape = viewRect(item).insetBy(inset - out, inset - out);
        if (shape.isNull()) continue;
        QTransform scale;
        scale.scale(pointScale_, pointScale_);
        const QPolygonF outline = scale.map(roundedPath(shape).toFillPolygon());
        region += QRegion(outline.toPolygon());
    }
    return region;
}

void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintItems(painter);
}

}  // namespace mavelorn
