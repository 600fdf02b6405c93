// SPDX-License-Identifier: MIT
// Drawing the zones, the handle grab, moving and resizing with snapping, and removing a zone.
#include "editor/zone_editor_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "editor/edited_layout.h"
#include "kit/controls_kit.h"
#include "model/store.h"

namespace mavelorn {

namespace {

// Guide lines in percent, the same for both axes.
constexpr std::array<double, 7> guides = {0, 25, 100.0 / 3, 50, 200.0 / 3, 75, 100};

double round2(double v) { return std::round(v * 100) / 100; }  // halves away from zero

QColor withAlpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(a));
    return c;
}

}  // namespace

ZoneEditorView::ZoneEditorView(QWidget* parent) : QWidget(parent) {
    // Tab reaches the canvas too: the arrow keys move and resize the selected zone.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoneEditorView::setSelected(int index) {
    selected_ = index;
    update();
}

QRectF ZoneEditorView::viewRect(const Zone& z) const {
    const double W = width(), H = height();
    return QRectF(z.x / 100 * W, z.y / 100 * H, z.w / 100 * W, z.h / 100 * H);
}

void ZoneEditorView::paintEvent(QPaintEvent*) {
    const double W = width(), H = height();
    const QPalette& pal = palette();
    const QColor background = pal.color(QPalette::Base);
    const QColor separator = pal.color(QPalette::Mid);
    const QColor accent = pal.color(QPalette::Highlight);
    const QColor label = pal.color(QPalette::Text);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), background);

    QPainterPath guidePath;
    for (double f : {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75}) {
        guidePath.moveTo(W * f, 0);
        guidePath.lineTo(W * f, H);
    }
    for (double f : {0.25, 0.5, 0.75}) {
        guidePath.moveTo(0, H * f);
        guidePath.lineTo(W, H * f);
    }
    QPen guidePen(withAlpha(separator, 0.6), 0.5);
    guidePen.setDashPattern({6, 6});  // in pen widths: 3 points on, 3 off
    p.strokePath(guidePath, guidePen);

    const auto& zones = EditedLayout::zones();
    QFont numberFont = sizedFont(this, 22);
    numberFont.setWeight(QFont::DemiBold);
    for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
        const Zone& z = zones[i];
        if (!z.enabled) continue;
        const bool sel = i == selected_;
        const QRectF r = viewRect(z).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, withAlpha(accent, sel ? 0.3 : 0.14));
        p.strokePath(path, QPen(withAlpha(accent, sel ? 1.0 : 0.6), sel ? 2.5 : 1.2));
        p.setFont(numberFont);
        p.setPen(withAlpha(label, 0.8));
        p.drawText(QRectF(r.left() + 10, r.top() + 6, std::max(0.0, r.width() - 10), 40),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(i + 1));
    }

    if (selected_ >= 0 && selected_ < static_cast<int>(zones.size()) && zones[selected_].enabled) {
        const QRectF R = viewRect(zones[selected_]);
        const double xs[] = {R.left(), R.center().x(), R.right()};
        const double ys[] = {R.top(), R.center().y(), R.bottom()};
        p.setPen(QPen(accent, 1.5));
        p.setBrush(Qt::white);
        for (int ix = 0; ix < 3; ++ix)
            for (int iy = 0; iy < 3; ++iy) {
                if (ix == 1 && iy == 1) continue;  // no handle in the centre
                p.drawRect(QRectF(xs[ix] - 4, ys[iy] - 4, 8, 8));
            }
    }

    p.setBrush(Qt::NoBrush);
    // With the keyboard focus the border takes the accent, so the arrow keys' target is seen.
    if (hasFocus())
        p.setPen(QPen(accent, 2));
    else
        p.setPen(QPen(separator, 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ZoneEditorView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);  // so Delete reaches the canvas
    press(e->position());
}

void ZoneEditorView::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
    drag(e->position(), e->modifiers() & Qt::ShiftModifier);
}

void ZoneEditorView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    release();
}

void ZoneEditorView::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool other = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    int dx = 0, dy = 0;
    switch (e->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            break;
    }
    if ((dx || dy) && !other) {
        if (!arrowKey(dx, dy, shift)) QWidget::keyPressEvent(e);
        return;
    }
    std::int64_t code = -1;
    if (e->key() == Qt::Key_Backspace) code = deleteKeyCode;  // the key macOS calls Delete
    if (e->key() == Qt::Key_Delete) code = forwardDeleteKeyCode;
    if (!deleteKey(code)) QWidget::keyPressEvent(e);
}

void ZoneEditorView::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void ZoneEditorView::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

bool ZoneEditorView::arrowKey(int dx, int dy, bool resize) {
    const auto& shown = EditedLayout::zones();
    if (selected_ < 0 || selected_ >= static_cast<int>(shown.size()) || !shown[selected_].enabled) return false;
    auto& zones = EditedLayout::edit();  // only a real change gives a monitor a layout of its own
    const double grid = Store::shared().settings.gridStep;
    const double step = grid > 0 ? grid : keyStepWithoutGrid;
    Zone z = zones[selected_];
    if (resize) {
        // The right and bottom edges follow the arrows; the zone keeps its top-left corner.
        z.w = std::clamp(z.w + dx * step, minimumSize, std::max(minimumSize, 100 - z.x));
        z.h = std::clamp(z.h + dy * step, minimumSize, std::max(minimumSize, 100 - z.y));
    } else {
        z.x = std::clamp(z.x + dx * step, 0.0, std::max(0.0, 100 - z.w));
        z.y = std::clamp(z.y + dy * step, 0.0, std::max(0.0, 100 - z.h));
    }
    z = Zone{z.enabled, round2(z.x), round2(z.y), round2(z.w), round2(z.h)};
    zones[selected_] = z;
    update();
    if (onEdit) onEdit();
    if (onCommit) onCommit();
    return true;
}

void ZoneEditorView::press(QPointF p) {
    startPoint_ = p;
    mode_ = Mode{};
    const auto& zones = EditedLayout::zones();
    const int n = static_cast<int>(zones.size());

    if (selected_ >= 0 && selected_ < n && zones[selected_].enabled) {
        const QRectF R = viewRect(zones[selected_]);
        const double r = handleReach;
        if (p.x() >= R.left() - r && p.x() <= R.right() + r && p.y() >= R.top() - r && p.y() <= R.bottom() + r) {
            const double dl = std::abs(p.x() - R.left()), dr = std::abs(p.x() - R.right());
            const double dt = std::abs(p.y() - R.top()), db = std::abs(p.y() - R.bottom());
            bool left = dl <= r, right = dr <= r, top = dt <= r, bottom = db <= r;
            if (left && right) (dl <= dr ? right : left) = false;  // a narrow zone: the nearer edge
            if (top && bottom) (dt <= db ? bottom : top) = false;
            if (left || right || top || bottom) {
                mode_ = Mode{Mode::resize, left, right, top, bottom};
                startZone_ = zones[selected_];
                return;
            }
        }
    }

    int hit = -1;
    double hitArea = 0;
    for (int i = 0; i < n; ++i) {
        if (!zones[i].enabled) continue;
        const QRectF R = viewRect(zones[i]);
        const bool inside = p.x() >= R.left() && p.x() < R.right() && p.y() >= R.top() && p.y() < R.bottom();
        if (!inside) continue;
        const double area = R.width() * R.height();
        if (hit < 0 || area < hitArea) {
            hit = i;
            hitArea = area;
        }
    }
    if (hit < 0) return;  // empty canvas keeps the selection
    if (hit != selected_) {
        setSelected(hit);
        if (onSelect) onSelect(hit);
    }
    mode_ = Mode{Mode::move};
    startZone_ = EditedLayout::zones()[hit];
}

void ZoneEditorView::drag(QPointF p, bool shift) {
    const double W = width(), H = height();
    if (selected_ < 0 || selected_ >= static_cast<int>(EditedLayout::zones().size()) || W <= 0 || H <= 0 ||
        mode_.kind == Mode::none)
        return;
    auto& zones = EditedLayout::edit();  // only a real change gives a monitor a layout of its own
    const double dx = (p.x() - startPoint_.x()) / W * 100;
    const double dy = (p.y() - startPoint_.y()) / H * 100;
    const bool snapping = !shift;
    const Zone& S = startZone_;
    double x, y, w, h;

    if (mode_.kind == Mode::move) {
        double nx = S.x + dx, ny = S.y + dy;
        if (snapping) {
            const double a = snap(nx, 0), b = snap(nx + S.w, 0) - S.w;
            nx = std::abs(a - nx) <= std::abs(b - nx) ? a : b;
            const double c = snap(ny, 1), d = snap(ny + S.h, 1) - S.h;
            ny = std::abs(c - ny) <= std::abs(d - ny) ? c : d;
        }
        x = std::min(std::max(nx, 0.0), 100 - S.w);
        y = std::min(std::max(ny, 0.0), 100 - S.h);
        w = S.w;
        h = S.h;
    } else {
        double L = S.x, R = S.x + S.w, T = S.y, B = S.y + S.h;
        if (mode_.left) L = snapping ? snap(S.x + dx, 0) : S.x + dx;
        if (mode_.right) R = snapping ? snap(S.x + S.w + dx, 0) : S.x + S.w + dx;
        if (mode_.top) T = snapping ? snap(S.y + dy, 1) : S.y + dy;
        if (mode_.bottom) B = snapping ? snap(S.y + S.h + dy, 1) : S.y + S.h + dy;
        double L2 = std::min(std::max(L, 0.0), R - minimumSize);
        double R2 = std::max(std::min(R, 100.0), L2 + minimumSize);
        double T2 = std::min(std::max(T, 0.0), B - minimumSize);
        double B2 = std::max(std::min(B, 100.0), T2 + minimumSize);
        // A right or bottom edge pushed to the border pushes the opposite edge no further than the
        // border, so every value stays on the canvas.
        if (L2 < 0) {
            L2 = 0;
            R2 = std::max(R2, L2 + minimumSize);
        }
        if (T2 < 0) {
            T2 = 0;
            B2 = std::max(B2, T2 + minimumSize);
        }
        x = L2;
        w = R2 - L2;
        y = T2;
        h = B2 - T2;
    }

    zones[selected_] = Zone{S.enabled, round2(x), round2(y), round2(w), round2(h)};
    update();
    if (onEdit) onEdit();
}

void ZoneEditorView::release() {
    const bool active = mode_.kind != Mode::none;
    mode_ = Mode{};
    if (active && onCommit) onCommit();
}

bool ZoneEditorView::deleteKey(std::int64_t macKeyCode) {
    if (macKeyCode != deleteKeyCode && macKeyCode != forwardDeleteKeyCode) return false;
    if (selected_ < 0 || selected_ >= static_cast<int>(EditedLayout::zones().size())) return true;
    auto& zones = EditedLayout::edit();
    zones[selected_].enabled = false;
    update();
    if (onCommit) onCommit();
    if (onSelect) onSelect(selected_);
    return true;
}

double ZoneEditorView::snap(double value, int axis) const {
    const auto& zones = EditedLayout::zones();
    bool found = false;
    double best = 0, bestDist = 0;
    auto consider = [&](double c) {
        const double d = std::abs(c - value);
        if (d < snapDistance && (!found || d < bestDist)) {
            found = true;
            best = c;
            bestDist = d;
        }
    };
    for (double g : guides) consider(g);
    for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
        const Zone& z = zones[i];
        if (!z.enabled || i == selected_) continue;
        consider(axis == 0 ? z.x : z.y);
        consider(axis == 0 ? z.x + z.w : z.y + z.h);
    }
    if (found) return best;
    const double g = Store::shared().settings.gridStep;
    if (g > 0) return g * std::round(value / g);
    return value;
}

}  // namespace mavelorn
