// SPDX-License-Identifier: MIT
// Painting of the overlay's items, translucent or as outlines only, and the region they cover for
// windows without translucency. The shapes are made once per set of items, not per paint.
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
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QPainterPath roundedPath(const Rect& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r.x, r.y, r.width, r.height), radius, radius);
    return path;
}

QRegion regionOf(const QPainterPath& path, const QTransform& scale) {
    return QRegion(scale.map(path.toFillPolygon()).toPolygon(), path.fillRule());
}

const QColor backingDark(20, 20, 24);

// Relative luminance, as the usual contrast rules define it.
double luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

}  // namespace

double OverlayView::contrastWithWhite(const QColor& c) { return 1.05 / (luminance(c) + 0.05); }

QColor OverlayView::litBacking(const QColor& lit) {
    // A light colour chosen for the lit zone is darkened under the number until white reads on it.
    QColor c = lit.toRgb();
    for (int i = 0; i < 24 && contrastWithWhite(c) < minimumContrast; ++i) c = c.darker(115);
    if (contrastWithWhite(c) < minimumContrast) c = backingDark;
    return c;
}

OverlayView::OverlayView(QWidget* parent) : QWidget(parent) {
    // Nothing but the items: the window beneath them stays transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void OverlayView::changed() { shapesMade_ = false; }

void OverlayView::setItems(std::vector<OverlayItem> items) {
    items_ = std::move(items);
    changed();
    update();
}

void OverlayView::setOrigin(Point origin) {
    if (origin == origin_) return;
    origin_ = origin;
    changed();
}

void OverlayView::setPointScale(double scale) {
    const double s = scale > 0 ? scale : 1;
    if (s == pointScale_) return;
    pointScale_ = s;
    changed();
}

void OverlayView::setOutlinesOnly(bool on) { outlinesOnly_ = on; }

void OverlayView::setStyle(const OverlayStyle& style) {
    if (style == style_) return;
    style_ = style;
    changed();
    update();
}

QColor OverlayView::accentColor() const { return palette().color(QPalette::Active, QPalette::Highlight); }

QColor OverlayView::zoneColor() const {
    return style_.zone ? QColor(style_.zone->r, style_.zone->g, style_.zone->b) : accentColor();
}

QColor OverlayView::highlightColor() const {
    return style_.highlight ? QColor(style_.highlight->r, style_.highlight->g, style_.highlight->b) : accentColor();
}

QFont OverlayView::labelFont() {
    QFont f = QApplication::font();
    // Pixels here are the unit of every other length of the overlay: one per screen pixel.
    f.setPixelSize(static_cast<int>(labelSize));
    f.setWeight(QFont::DemiBold);
    return f;
}

Rect OverlayView::viewRect(const OverlayItem& item) const {
    // Both the desktop and the view grow downwards, so only the origin moves.
    return {item.rect.minX() - origin_.x, item.rect.minY() - origin_.y, item.rect.width, item.rect.height};
}

const std::vector<OverlayView::Shapes>& OverlayView::shapes() const {
    if (shapesMade_) return shapes_;
    shapes_.clear();
    shapes_.reserve(items_.size());
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    for (const OverlayItem& item : items_) {
        Shapes s;
        const Rect r = viewRect(item);
        s.shape = r.insetBy(inset, inset);
        if (style_.numbers && !item.label.empty()) {
            const QString text = QString::fromStdString(item.label);
            const double w = metrics.horizontalAdvance(text), h = metrics.height();
            s.glyphs.addText(QPointF(r.midX() - w * 0.5, r.midY() - h * 0.5 + metrics.ascent()), font, text);
            const QRectF ink = s.glyphs.boundingRect();
            s.backing.addRoundedRect(ink.adjusted(-backingPadX, -backingPadY - 4, backingPadX, backingPadY + 4),
                                     backingRadius, backingRadius);
            s.label = true;
        }
        shapes_.push_back(std::move(s));
    }
    shapesMade_ = true;
    return shapes_;
}

void OverlayView::paintItems(QPainter& painter) const {
    if (outlinesOnly_) return paintOutlines(painter);
    const QColor zone = zoneColor(), lit = highlightColor();
    const auto& all = shapes();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pointScale_, pointScale_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const OverlayItem& item = items_[i];
        const Shapes& s = all[i];
        const Look& look = item.highlighted ? highlightedLook : plainLook;
        const QColor colour = item.highlighted ? lit : zone;
        if (!s.shape.isNull()) {
            const QPainterPath path = roundedPath(s.shape, cornerRadius);
            painter.fillPath(path, withAlpha(colour, look.fill * style_.opacity));
            QPen pen(withAlpha(colour, look.stroke));
            pen.setWidthF(look.strokeWidth);
            painter.strokePath(path, pen);
            if (item.highlighted) {
                const double in = look.strokeWidth * 0.5 + innerLine * 0.5;
                const Rect inner = s.shape.insetBy(in, in);
                if (!inner.isNull()) {
                    QPen light(withAlpha(Qt::white, 0.8));
                    light.setWidthF(innerLine);
                    painter.strokePath(roundedPath(inner, std::max(0.0, cornerRadius - in)), light);
                }
            }
        }
        if (s.label) {
            painter.fillPath(s.backing, item.highlighted ? litBacking(lit) : withAlpha(backingDark, plainBacking));
            painter.fillPath(s.glyphs, Qt::white);
        }
    }
    painter.restore();
}

QRegion OverlayView::paintedRegion() const {
    QRegion region;
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    const auto& all = shapes();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const OverlayItem& item = items_[i];
        const Shapes& s = all[i];
        if (outlinesOnly_) {
            region += outlineRegion(item, s);
            region += labelRegion(s);
            continue;
        }
        const Look& look = item.highlighted ? highlightedLook : plainLook;
        // Half the line lies outside the path; one more pixel keeps the smoothed edge.
        const double out = look.strokeWidth * 0.5 + 1;
        const Rect shape = viewRect(item).insetBy(inset - out, inset - out);
        if (shape.isNull()) continue;
        region += QRegion(scale.map(roundedPath(shape, cornerRadius).toFillPolygon()).toPolygon());
    }
    return region;
}

QRegion OverlayView::outlineRegion(const OverlayItem& item, const Shapes& s) const {
    const double w = item.highlighted ? highlightedOutline : plainOutline;
    if (s.shape.isNull()) return {};
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    // A ring: the shape grown by half the line, less the shape shrunk by the other half.
    const Rect outer = s.shape.insetBy(-w / 2, -w / 2), inner = s.shape.insetBy(w / 2, w / 2);
    QRegion ring = regionOf(roundedPath(outer, cornerRadius + w / 2), scale);
    if (!inner.isNull() && inner.width > 0 && inner.height > 0)
        ring -= regionOf(roundedPath(inner, std::max(0.0, cornerRadius - w / 2)), scale);
    return ring;
}

QRegion OverlayView::labelRegion(const Shapes& s) const {
    if (!s.label) return {};
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    return regionOf(s.backing, scale);
}

void OverlayView::paintOutlines(QPainter& painter) const {
    // Whole pixels only: a smoothed edge would show as a dark fringe where nothing blends it.
    const QColor zone = zoneColor(), lit = highlightColor();
    const auto& all = shapes();
    QTransform scale;
    scale.scale(pointScale_, pointScale_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const OverlayItem& item = items_[i];
        const Shapes& s = all[i];
        const QRegion ring = outlineRegion(item, s);
        painter.setClipRegion(ring);
        painter.fillRect(ring.boundingRect(), item.highlighted ? lit : zone);
        if (item.highlighted && !s.shape.isNull()) {
            // The lit ring's inner part in white: it reads on a dark and on a light desktop.
            const double w = highlightedOutline;
            const Rect middle = s.shape.insetBy(w / 6, w / 6);
            QRegion white;
            if (!middle.isNull())
                white = ring & regionOf(roundedPath(middle, std::max(0.0, cornerRadius - w / 6)), scale);
            painter.setClipRegion(white);
            painter.fillRect(white.boundingRect(), Qt::white);
        }
        const QRegion label = labelRegion(s);
        if (label.isEmpty()) continue;
        painter.setClipRegion(label);
        painter.fillRect(label.boundingRect(), item.highlighted ? litBacking(lit) : backingDark);
        painter.fillPath(scale.map(s.glyphs), Qt::white);
    }
    painter.restore();
}

void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintItems(painter);
}

}  // namespace mavelorn
