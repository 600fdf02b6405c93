// SPDX-License-Identifier: MIT
// Painting of the tray glyphs: light zones with a dark rim, so they stand out on any panel colour.
#include "app/status_icon.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace mavelorn::StatusIcon {

namespace {

// Tray hosts ask for anything from 16 to 64 pixels; each size is painted, not scaled.
constexpr std::array<int, 7> sizes = {16, 20, 22, 24, 32, 48, 64};

// Cells on a 16-unit square; the first one is drawn in the accent colour.
using Cells = std::vector<QRectF>;

const std::map<std::string, Cells>& glyphs() {
    static const std::map<std::string, Cells> g = {
        {"rectangle.3.group", {{1, 2, 7, 12}, {9, 2, 6, 5.5}, {9, 8.5, 6, 5.5}}},
        {"square.grid.2x2", {{1.5, 1.5, 6, 6}, {8.5, 1.5, 6, 6}, {1.5, 8.5, 6, 6}, {8.5, 8.5, 6, 6}}},
        {"rectangle.split.3x1", {{0.5, 3, 4.6, 10}, {5.7, 3, 4.6, 10}, {10.9, 3, 4.6, 10}}},
    };
    return g;
}

const QColor rim(28, 28, 30);
const QColor paper(246, 246, 248);
const QColor accent(61, 142, 234);

QPixmap paintCells(const Cells& cells, int px) {
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = px / 16.0;
    // Edges on whole pixels and a rim of whole pixels keep the small sizes crisp.
    const double rimWidth = std::max(1.0, std::round(unit));
    QPen pen(rim);
    pen.setWidthF(rimWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRectF& c = cells[i];
        const double left = std::round(c.x() * unit), top = std::round(c.y() * unit);
        const double right = std::round((c.x() + c.width()) * unit), bottom = std::round((c.y() + c.height()) * unit);
        const QRectF r(left + rimWidth / 2, top + rimWidth / 2, right - left - rimWidth, bottom - top - rimWidth);
        p.setBrush(i == 0 ? accent : paper);
        p.drawRoundedRect(r, unit * 0.75, unit * 0.75);
    }
    return pm;
}

QPixmap paintTitle(const QString& title, int px) {
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(6, px * 9 / 16));
    QPainterPath path;
    path.addText(0, 0, font, title);
    const QRectF box = path.boundingRect();
    path.translate((px - box.width()) / 2 - box.x(), (px - box.height()) / 2 - box.y());
    QPen pen(rim);
    pen.setWidthF(std::max(1.0, px / 12.0));
    p.strokePath(path, pen);
    p.fillPath(path, paper);
    return pm;
}

}  // namespace

const std::vector<std::string>& symbolNames() {
    static const std::vector<std::string> names = {"rectangle.3.group", "square.grid.2x2", "rectangle.split.3x1"};
    return names;
}

QIcon symbol(const std::string& name) {
    const auto it = glyphs().find(name);
    if (it == glyphs().end()) return {};
    QIcon icon;
    for (int px : sizes) icon.addPixmap(paintCells(it->second, px));
    return icon;
}

QIcon titleIcon(const QString& title) {
    QIcon icon;
    for (int px : sizes) icon.addPixmap(paintTitle(title, px));
    return icon;
}

QIcon paused(const QIcon& icon) {
    QIcon out;
    for (int px : sizes) {
        QImage image = icon.pixmap(px, px).toImage().convertToFormat(QImage::Format_ARGB32);
        // The glyph in greys at full strength: still the program's mark, no longer its colour.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
        QPixmap pm = QPixmap::fromImage(image);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // A pause badge at the lower right: a dark disc with a light ring and light bars, which
        // stands out on a dark panel by its ring and on a light one by its disc.
        const double d = std::max(9.0, std::round(px * 0.62));
        const QRectF disc(image.width() - d, image.height() - d, d, d);
        QPen ring(paper);
        ring.setWidthF(std::max(1.0, d / 10));
        p.setPen(ring);
        p.setBrush(rim);
        p.drawEllipse(disc.adjusted(ring.widthF() / 2, ring.widthF() / 2, -ring.widthF() / 2, -ring.widthF() / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        const double barW = std::max(1.0, std::round(d * 0.16)), barH = std::round(d * 0.46);
        const double gap = std::max(1.0, std::round(d * 0.14));
        const double top = disc.center().y() - barH / 2, left = disc.center().x() - gap / 2 - barW;
        p.drawRect(QRectF(std::round(left), std::round(top), barW, barH));
        p.drawRect(QRectF(std::round(left) + barW + gap, std::round(top), barW, barH));
        p.end();
        out.addPixmap(pm);
    }
    return out;
}

}  // namespace mavelorn::StatusIcon
